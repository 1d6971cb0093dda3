/*
 * Turns pointer and key changes, which may arrive several times between frames, into one fixed
 * picture per frame. The InputBackend setters write only g_raw; Sample, hooked on the engine's
 * input phase by Install, derives levels and edges from it into g_frame, and the Input getters
 * read g_frame alone, so reads within a frame agree. Until Sample runs, the getters keep their
 * previous answers. The state is file-wide and has no locking, so setters, sampling and getters
 * belong on one thread.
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
    // Latched when a key goes down and cleared by Sample, so a key pressed and released between
    // two samples still shows in GetKeyDown for one frame.
    std::array<bool, static_cast<int>(KeyCode::Count)> keyPressed{};
};

struct Frame {
    Vector2 pointer, lastPointer;
    bool held = false, downEdge = false, upEdge = false;
    std::array<bool, static_cast<int>(KeyCode::Count)> keys{};
    std::array<bool, static_cast<int>(KeyCode::Count)> keyDown{};
};

Raw g_raw;
Frame g_frame;
std::uint64_t g_installedOn = 0;

}  // namespace

// The offsets rely on KeyCode listing A to Z, Alpha0 to Alpha9 and F1 to F12 without gaps. A lone
// "f" is matched as a letter before function keys are tried.
KeyCode KeyCodeFromName(const std::string& raw) {
    std::string name;
    for (char c : raw) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (name[0] - 'A'));
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
    if (name.size() >= 2 && name[0] == 'F') {
        // "F11" gives n = 11, so F1 + 10; "F13" falls through to the table and ends as None.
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
bool GetMouseButtonDown(int button) { return button == 0 && g_frame.downEdge; }
bool GetMouseButton(int button) { return button == 0 && g_frame.held; }
bool GetMouseButtonUp(int button) { return button == 0 && g_frame.upEdge; }
Vector3 mousePosition() { return {g_frame.pointer.x, g_frame.pointer.y, 0}; }

// The up frame counts although held is already false, so that GetTouch can still report Ended.
int touchCount() { return (g_frame.held || g_frame.upEdge || g_frame.downEdge) ? 1 : 0; }

Touch GetTouch(int index) {
    Touch t;
    if (index != 0 || touchCount() == 0) return t;
    t.position = g_frame.pointer;
    t.deltaPosition = g_frame.pointer - g_frame.lastPointer;
    // Began is tested first, so a Tap frame, which has both edges set, reports Began.
    if (g_frame.downEdge) t.phase = TouchPhase::Began;
    else if (g_frame.upEdge) t.phase = TouchPhase::Ended;
    else if (t.deltaPosition.x != 0 || t.deltaPosition.y != 0) t.phase = TouchPhase::Moved;
    else t.phase = TouchPhase::Stationary;
    return t;
}

bool GetKeyDown(KeyCode key) { return g_frame.keyDown[static_cast<int>(key)]; }
bool GetKey(KeyCode key) { return g_frame.keys[static_cast<int>(key)]; }
bool touchSupported() { return false; }
}  // namespace Input

namespace InputBackend {

void SetPointerPosition(Vector2 p) { g_raw.pointer = p; }

void SetPointerDown(bool down) {
    if (down && !g_raw.down) g_raw.pressedSinceSample = true;
    if (!down && g_raw.down) g_raw.releasedSinceSample = true;
    g_raw.down = down;
}

// A flag, not a counter: several calls before it is delivered make one tap.
void Tap() { g_raw.tap = true; }

void SetKeyDown(KeyCode key, bool down) {
    const int k = static_cast<int>(key);
    // Only the change from up to down latches, so a repeated down from a held key is no new press.
    if (down && !g_raw.keys[static_cast<std::size_t>(k)]) g_raw.keyPressed[static_cast<std::size_t>(k)] = true;
    g_raw.keys[static_cast<std::size_t>(k)] = down;
}

void Sample() {
    g_frame.lastPointer = g_frame.pointer;
    g_frame.pointer = g_raw.pointer;
    const bool wasHeld = g_frame.held;
    // A tap needs an idle pointer; otherwise the flag stays set and is tried again at the next
    // sample.
    if (g_raw.tap && !wasHeld && !g_raw.down && !g_raw.pressedSinceSample) {
        g_raw.tap = false;
        g_frame.downEdge = g_frame.upEdge = true;
        g_frame.held = false;
        g_raw.releasedSinceSample = false;
        g_frame.keys = g_raw.keys;
        g_frame.keyDown = g_raw.keyPressed;
        g_raw.keyPressed.fill(false);
        return;
    }
    // A click that came and went between two frames shows as down this frame, up the next.
    g_frame.downEdge = g_raw.pressedSinceSample || (!wasHeld && g_raw.down);
    g_frame.upEdge = wasHeld && (!g_raw.down || g_raw.releasedSinceSample) && !g_frame.downEdge;
    g_frame.held = g_raw.down || g_frame.downEdge;
    // For a click between samples, this frame sets downEdge and held and keeps the flag; at the
    // next, wasHeld gives upEdge and held drops.
    if (g_frame.downEdge && !g_raw.down) g_raw.releasedSinceSample = true;  // deliver the up next frame
    else g_raw.releasedSinceSample = false;
    g_raw.pressedSinceSample = false;
    g_frame.keys = g_raw.keys;
    g_frame.keyDown = g_raw.keyPressed;
    g_raw.keyPressed.fill(false);
}

void Reset() {
    g_raw = Raw{};
    g_frame = Frame{};
}

void Install() {
    Engine& e = Engine::Get();
    if (g_installedOn == e.instanceId()) return;
    g_installedOn = e.instanceId();
    // The state outlives an engine, so a new one must not inherit a held button or key.
    Reset();
    e.AddFrameHook(FramePhase::Input, Sample);
}

}  // namespace InputBackend
}  // namespace dressup
