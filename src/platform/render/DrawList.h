// DrawList: what one frame shows, in drawing order (back to front), in screen pixels.
// The render model (sprite renderers, text meshes, canvases) builds it after the frame's updates;
// the SDL back end draws it and the headless back end ignores it. Screen coordinates here are
// pixels with the origin at the TOP-left (y down), as images are stored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace dressup {

struct DrawCommand {
    enum class Kind : std::uint8_t {
        Image,       // a textured quad
        Text,        // a line (or lines) of text
        Rect,        // a solid rectangle (overlays, fades)
        MaskBegin,   // the following commands with maskId are drawn only inside this shape; several
                     // MaskBegin with the same maskId before its commands add their shapes together
        MaskEnd,     // maskId's shapes are no longer needed
    };
    Kind kind = Kind::Image;
    // Image / MaskBegin: the texture and the source rectangle within it (pixels, top-left origin).
    const Texture* texture = nullptr;
    Rect source;
    // Maps the unit square (0,0)-(1,1) (x right, y down, (0,0) = the source's top-left corner)
    // to screen pixels. Covers position, rotation, scale, pivot and flips.
    Affine2 transform;
    Color color = Color::White();  // tint and alpha
    // Image fill (UI images): the visible share of the quad, from the left (horizontal) or the
    // bottom (vertical). 1 = all of it.
    float fillAmount = 1;
    bool fillHorizontal = true;
    // Text.
    std::string text;
    float fontSize = 24;           // pixels
    int alignment = 0;             // -1 left, 0 centre, 1 right (about the anchor at transform's origin)
    float maxWidth = 0;            // wrap width in pixels, 0 = no wrapping
    // Clipping: when clip is set, only pixels inside clipRect (screen px) are drawn.
    bool clip = false;
    Rect clipRect;
    // Sprite masks: commands with insideMask draw only where the mask maskId has coverage;
    // commands with outsideMask only where it has none. Coverage = the mask texture's alpha.
    int maskId = 0;
    bool insideMask = false;
    bool outsideMask = false;
};

// Builders append with Add(), which reuses the text storage of earlier frames, so a list
// rebuilt every frame allocates nothing once warm. The render model (RenderModel.h) builds the
// frame's list; the interface toolkit adds its canvases through a DrawSource there.
struct DrawList {
    Color clearColor = Color::Black();
    std::vector<DrawCommand> commands;
    // Set by the ads simulation: a full-screen advert is showing.
    bool adCovering = false;

    void Clear() {
        for (DrawCommand& c : commands)
            if (c.text.capacity() > kInlineText) spareTexts_.push_back(std::move(c.text));
        commands.clear();
        adCovering = false;
    }
    // A fresh command of `kind` at the end of the list.
    DrawCommand& Add(DrawCommand::Kind kind) {
        DrawCommand& c = commands.emplace_back();
        c.kind = kind;
        if (kind == DrawCommand::Kind::Text && !spareTexts_.empty()) {
            c.text = std::move(spareTexts_.back());
            c.text.clear();
            spareTexts_.pop_back();
        }
        return c;
    }

private:
    static constexpr std::size_t kInlineText = 15;  // texts this short need no heap storage
    std::vector<std::string> spareTexts_;
};

}  // namespace dressup
