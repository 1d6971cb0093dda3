/*
 * Turns raw pointer and key changes, which may arrive between frames, into one steady picture per
 * frame. The InputBackend setters write to Raw, Sample folds Raw into Frame, and the Input queries
 * read just Frame, so their answers hold until the next Sample. Changes that come and go between
 * samples are latched in flags, which Sample consumes. Until Sample runs, through the hook Install
 * adds or by a direct call, the queries see nothing.
 */
#include "platform/services/Input.h"

#include <array>
#include <cctype>
#include <map>

#include "platform/core/Engine.h"

namespace dressup {
namespace {

struct Raw {
    Vector2 pointer;
    bool down = false;
    bool pressedSinceSample = false;   // went down at least once since the last sample
    bool releasedSinceSample = false;  // went up at least once since the last sample
    bool tap = false;                  // a press and release to report in one frame
    std::array<bool, static_cast<int>(KeyCode::Count)> keys{};
    std::array<bool, static_cast<int>(KeyCode::Count)> keyPressed{};
};

struct Frame {
    Vector2 pointer, lastPointer;
    bool held = false, downEdge = false, upEdge = false;
    std::array<bool, static_cast<int>(KeyCode::Count)> keys{};
    std::array<bool, static_cast<int>(KeyCode::Count)> keyDown{};
};

struct InputState {
    Raw raw;
    Frame frame;
    bool installed = false;
};

InputState& S() { return Engine::ModuleState<InputState>(); }
Raw& RawInput() { return S().raw; }
const Frame& Sampled() { return S().frame; }

}  // namespace

KeyCode KeyCodeFromName(const std::string& raw) {
    std::string name;
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    for (char c : raw) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Relies on A to Z being consecutive in KeyCode, as the digits and F1 to F12 must be below:
    // "C" becomes A + 2.
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (name[0] - 'A'));
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
    // A plain "F" has already returned as the letter. "F11" gives n = 11 and so F1 + 10, while
    // "F13" fails the range check, is not in the table and ends as None.
    if (name.size() >= 2 && name[0] == 'F') {
        const int n = std::atoi(name.c_str() + 1);
        if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
    }
    static const std::map<std::string, KeyCode> named = {
        {"SPACE", KeyCode::Space},       {"RETURN", KeyCode::Return},  {"ENTER", KeyCode::Return},
        {"ESCAPE", KeyCode::Escape},     {"ESC", KeyCode::Escape},     {"BACKSPACE", KeyCode::Backspace},
        {"TAB", KeyCode::Tab},           {"LEFT", KeyCode::LeftArrow}, {"RIGHT", KeyCode::RightArrow},
        {"UP", KeyCode::UpArrow},        {"DOWN", KeyCode::DownArrow}, {"PLUS", KeyCode::Plus},
        {"MINUS", KeyCode::Minus},       {"+", KeyCode::Plus},         {"-", KeyCode::Minus},
    };
    auto it = named.find(name);
    return it == named.end() ? KeyCode::None : it->second;
}

namespace Input {
bool GetMouseButtonDown(int button) { return button == 0 && Sampled().downEdge; }
bool GetMouseButton(int button) { return button == 0 && Sampled().held; }
bool GetMouseButtonUp(int button) { return button == 0 && Sampled().upEdge; }
Vector3 mousePosition() {
    const Vector2 p = Sampled().pointer;
    return {p.x, p.y, 0};
}

int touchCount() {
    const Frame& f = Sampled();
    // The release frame still counts, so that GetTouch can report Ended.
    return (f.held || f.upEdge || f.downEdge) ? 1 : 0;
}

Touch GetTouch(int index) {
    const Frame& f = Sampled();
    Touch t;
    if (index != 0 || touchCount() == 0) return t;
    t.position = f.pointer;
    t.deltaPosition = f.pointer - f.lastPointer;
    // The down edge is tested first, so a Tap frame, which has both edges set, reports Began.
    if (f.downEdge) t.phase = TouchPhase::Began;
    else if (f.upEdge) t.phase = TouchPhase::Ended;
    else if (t.deltaPosition.x != 0 || t.deltaPosition.y != 0) t.phase = TouchPhase::Moved;
    else t.phase = TouchPhase::Stationary;
    return t;
}

// The index is unchecked, so key must be below KeyCode::Count; None is a valid slot.
bool GetKeyDown(KeyCode key) { return Sampled().keyDown[static_cast<int>(key)]; }
bool GetKey(KeyCode key) { return Sampled().keys[static_cast<int>(key)]; }
bool touchSupported() { return false; }
}  // namespace Input

namespace InputBackend {

void SetPointerPosition(Vector2 p) { RawInput().pointer = p; }

void SetPointerDown(bool down) {
    Raw& raw = RawInput();
    if (down && !raw.down) raw.pressedSinceSample = true;
    if (!down && raw.down) raw.releasedSinceSample = true;
    raw.down = down;
}

void Tap() { RawInput().tap = true; }

void SetKeyDown(KeyCode key, bool down) {
    Raw& raw = RawInput();
    const int k = static_cast<int>(key);
    // Latched on the change to down, so a key struck and let go between samples still shows in
    // keyDown, and repeated down calls add nothing.
    if (down && !raw.keys[static_cast<std::size_t>(k)]) raw.keyPressed[static_cast<std::size_t>(k)] = true;
    raw.keys[static_cast<std::size_t>(k)] = down;
}

void Sample() {
    InputState& s = S();
    Raw& raw = s.raw;
    Frame& frame = s.frame;
    frame.lastPointer = frame.pointer;
    frame.pointer = raw.pointer;
    const bool wasHeld = frame.held;
    // A tap is served only when the button was not held last frame and no real press is waiting;
    // otherwise the flag stays set for a later sample. Several Tap calls before that merge into
    // one.
    if (raw.tap && !wasHeld && !raw.down && !raw.pressedSinceSample) {
        raw.tap = false;
        frame.downEdge = frame.upEdge = true;
        frame.held = false;
        raw.releasedSinceSample = false;
        frame.keys = raw.keys;
        frame.keyDown = raw.keyPressed;
        raw.keyPressed.fill(false);
        return;
    }
    // A click that came and went between two frames shows as down this frame, up the next.
    frame.downEdge = raw.pressedSinceSample || (!wasHeld && raw.down);
    // An up needs a held frame before it. For a click between samples, the first sample sets
    // downEdge and held though raw.down is false; the second finds wasHeld true and raw.down
    // false, so it sets upEdge and clears held.
    frame.upEdge = wasHeld && (!raw.down || raw.releasedSinceSample) && !frame.downEdge;
    frame.held = raw.down || frame.downEdge;
    if (frame.downEdge && !raw.down) raw.releasedSinceSample = true;  // deliver the up next frame
    else raw.releasedSinceSample = false;
    raw.pressedSinceSample = false;
    frame.keys = raw.keys;
    frame.keyDown = raw.keyPressed;
    raw.keyPressed.fill(false);
}

void Install() {
    InputState& s = S();
    // A second hook would sample twice in a frame, and the second pass would clear the downEdge
    // set by the first.
    if (s.installed) return;
    s.installed = true;
    Engine::Get().AddFrameHook(FramePhase::Input, Sample);
}

}  // namespace InputBackend
}  // namespace dressup
