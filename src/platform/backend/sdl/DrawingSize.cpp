/*
 * Applies one scale to both sides of the window's size in units, so the drawing keeps the window's
 * own proportions.
 */
#include "platform/backend/sdl/DrawingSize.h"

#include <algorithm>
#include <cmath>

namespace dressup::sdl {

PixelSize CappedDrawingSize(PixelSize units, PixelSize pixels) {
    if (units.width <= 0 || units.height <= 0 || pixels.width <= 0 || pixels.height <= 0) return pixels;
    const float uw = static_cast<float>(units.width), uh = static_cast<float>(units.height);
    const float density = std::min(static_cast<float>(pixels.width) / uw, static_cast<float>(pixels.height) / uh);
    const float art = std::min(static_cast<float>(kArtPixels.width) / uw, static_cast<float>(kArtPixels.height) / uh);
    // A 390x844 window with 1170x2532 pixels has density 3 and art 0.85; the floor of 1 wins,
    // giving 390x844.
    const float scale = std::min(density, std::max(1.0f, std::min(kMaxDrawingDensity, art)));
    if (scale >= density) return pixels;
    return {std::max(1, static_cast<int>(std::lround(uw * scale))), std::max(1, static_cast<int>(std::lround(uh * scale)))};
}

}  // namespace dressup::sdl
