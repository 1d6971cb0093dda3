// Input: the primary pointer (mouse left button or first touch), touches and keys, sampled once
// at the start of each frame. Positions are screen pixels with the origin at the bottom-left.
// Back ends feed raw state through InputBackend; game code only reads Input.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace dressup {

enum class KeyCode {
    None, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab, LeftArrow, RightArrow, UpArrow, DownArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, Plus, Minus,
    Count
};

// "Q" -> KeyCode::Q, "F11", "Escape", "Space", "1" -> Alpha1; None when unknown.
KeyCode KeyCodeFromName(const std::string& name);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

namespace Input {
// Button 0 is the primary pointer.
bool GetMouseButtonDown(int button);
bool GetMouseButton(int button);
bool GetMouseButtonUp(int button);
Vector3 mousePosition();
// Touches of this frame (the primary pointer counts as one touch while it is down or just up).
int touchCount();
Touch GetTouch(int index);
bool GetKeyDown(KeyCode key);
bool GetKey(KeyCode key);
// True when the pointer drives a touch screen (touches are reported as well as the mouse).
bool touchSupported();
}  // namespace Input

// What back ends call. Raw state changes take effect at the next Sample (frame step 1).
namespace InputBackend {
void SetPointerPosition(Vector2 screenPos);
void SetPointerDown(bool down);
void SetKeyDown(KeyCode key, bool down);
// A press and a release both within the coming frame (a tap shorter than a frame): that frame
// reports GetMouseButtonDown and GetMouseButtonUp together, and the button is not held. A tap
// asked while the pointer is held waits until the frame after its release.
void Tap();
// Press-and-release between two samples by SetPointerDown reports down in one frame and up in
// the next (fast clicks are not lost); Tap is for the same frame.
void Sample();
// Installs Sample as the engine's input step (once per engine; a fresh engine starts with
// nothing held).
void Install();
}  // namespace InputBackend

}  // namespace dressup
