// Internal: the lists of enabled renderers and masks that the render model draws from.
#pragma once

#include <cstdint>
#include <vector>

namespace dressup {

class Renderer;
class SpriteMask;

struct RenderRegistry {
    static std::vector<Renderer*>& Renderers();
    static std::vector<SpriteMask*>& Masks();
    static void Add(Renderer& r);
    static void Remove(Renderer& r);
    static void Add(SpriteMask& m);
    static void Remove(SpriteMask& m);
    // Creation order shared by renderers and masks.
    static std::uint64_t NextSequence();
};

}  // namespace dressup
