// Material: how a renderer takes part in sprite masking. Loaded from small JSON files
// ("SpriteMask/MaskSprite_CHILD.mat") through Resources:
//   { "maskInteraction": "none" | "visibleInsideMask" | "visibleOutsideMask", "writesMask": false }
// A renderer without a material draws normally.
#pragma once

#include <cstdint>
#include <string>

namespace dressup {

enum class MaskInteraction : std::uint8_t {
    None,                // drawn everywhere
    VisibleInsideMask,   // drawn only where a mask covering it has coverage; nothing without one
    VisibleOutsideMask,  // drawn only where no mask covering it has coverage
};

struct Material {
    std::string name;
    MaskInteraction maskInteraction = MaskInteraction::None;
    // The renderer is not drawn; its sprite's alpha shape is a mask instead, like a SpriteMask
    // (the same layer rule applies; see RenderModel.h).
    bool writesMask = false;
};

}  // namespace dressup
