// How SDL's input reaches the engine: key codes, and window coordinates to screen pixels.
#pragma once

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/services/Input.h"

namespace dressup::sdl {

// An SDL key code (SDL_Keycode) as the engine's key; KeyCode::None for keys it does not know.
KeyCode KeyFromSdl(std::int32_t sdlKey);

// A point in window coordinates (SDL's, top-left origin, in window units that are not pixels
// under high-DPI) to screen pixels with the origin at the bottom-left, in drawable pixels.
Vector2 WindowToScreen(float x, float y, int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

}  // namespace dressup::sdl
