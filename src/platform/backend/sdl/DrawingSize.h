// How many pixels the painter draws for a window: on high-density screens fewer than the screen
// has, and the picture is scaled up to the window (by the renderer, or on a web page by the
// browser). The CPU painter's time and memory grow with the pixels drawn, and past a point the
// art gains nothing: a 3x phone would draw nine times the pixels of its CSS size every frame.
#pragma once

namespace dressup::sdl {

struct PixelSize {
    int width = 0, height = 0;
    bool operator==(const PixelSize&) const = default;
};

// At most this many drawn pixels per window unit (CSS pixel on a page, point on a high-DPI
// desktop).
inline constexpr float kMaxDrawingDensity = 1.5f;
// Never more pixels than this (the game's own window size), unless the window itself is larger:
// a window is never drawn at fewer pixels than its units.
inline constexpr PixelSize kArtPixels{1280, 720};

// The drawing size for a window `units` in size whose screen has `pixels` for it (the same on a
// plain screen, twice each side at 2x): `pixels` scaled down to the density the caps allow, never
// below one pixel per unit nor above `pixels`.
PixelSize CappedDrawingSize(PixelSize units, PixelSize pixels);

}  // namespace dressup::sdl
