/*
 * Translates SDL key codes and window positions into the engine's terms, with two functions that
 * keep no state.
 */
#include "platform/backend/sdl/SdlInput.h"

#include <SDL.h>

namespace dressup::sdl {

KeyCode KeyFromSdl(std::int32_t key) {
    // Relies on both enumerations keeping letters consecutive: SDLK_c lies 2 above SDLK_a and
    // becomes KeyCode::A + 2. The digit and function key ranges below work the same way.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;  // Android's back button arrives as AC_BACK
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_PLUS:
    case SDLK_EQUALS:  // the unshifted '+' key on most layouts
    case SDLK_KP_PLUS: return KeyCode::Plus;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return KeyCode::Minus;
    default: return KeyCode::None;
    }
}

// Scales each axis on its own, then flips y. With an 800x600 window and a 1600x1200 drawable,
// (100, 50) becomes (200, 1200 - 100) = (200, 1100). A window size of 0 uses a scale of 1 instead
// of dividing by zero.
Vector2 WindowToScreen(float x, float y, int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    const float sx = windowWidth > 0 ? static_cast<float>(drawableWidth) / static_cast<float>(windowWidth) : 1.0f;
    const float sy = windowHeight > 0 ? static_cast<float>(drawableHeight) / static_cast<float>(windowHeight) : 1.0f;
    return {x * sx, static_cast<float>(drawableHeight) - y * sy};
}

}  // namespace dressup::sdl
