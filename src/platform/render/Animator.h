// Animator: a small state machine from data that plays keyframed clips on an object.
//
// A controller is a resource "<path>.anim.json":
//   { "parameters": [ {"name": "Trigger", "type": "trigger"}, {"name": "show", "type": "bool"},
//                     {"name": "speed", "type": "float", "default": 1} ],
//     "defaultState": "Idle",
//     "states": [ {"name": "Idle"},
//                 {"name": "Pulse", "clip": "Pulse", "speed": 1, "speedParameter": "speed"} ],
//     "transitions": [
//        {"from": "Idle", "to": "Pulse", "conditions": [{"parameter": "Trigger"}]},
//        {"from": "Pulse", "to": "Idle", "exitTime": 1},
//        {"from": "*", "to": "Up", "conditions": [{"parameter": "show", "mode": "if"}],
//         "canTransitionToSelf": false} ],
//     "clips": { "Pulse": { "length": 0.5, "loop": false, "curves": [
//        {"path": "", "property": "localScale", "keys": [[0, [1, 1]], [0.25, [1.2, 1.2]], [0.5, [1, 1]]]},
//        {"path": "Glow", "property": "active", "keys": [[0, 1], [0.4, 0]]} ] } } }
//
// Condition modes: "if" (a trigger is set / a bool is true; the default), "ifNot", "greater",
// "less" (a float against "threshold"). A transition fires when all its conditions hold and, with
// "exitTime" (a fraction of the state's clip length, unwrapped, so 1 = after one play), once the
// state has played that far; a trigger that a firing transition tests is used up. "*" transitions
// are tried first, then the current state's, in file order; at most one fires per frame, and the
// change is immediate (no blending).
// Curve properties: "localPosition", "localScale" ([x, y] or [x, y, z]; a missing z is kept),
// "localRotation" (z angle in degrees), "color" ([r, g, b, a] of the first Tintable component on
// the target: sprite renderers, text meshes, interface images and texts), "alpha" (its a only),
// "active" (the target object's own flag, 0 or 1, not interpolated). "path" names children below
// the animator's object ("Body/Arm"; "" is the object itself). Values between keys are linear;
// before the first key the first value holds, after the last the last; looping clips wrap.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/data/Resources.h"

namespace dressup {

enum class AnimParameterType : std::uint8_t { Float, Bool, Trigger };
enum class AnimProperty : std::uint8_t { LocalPosition, LocalScale, LocalRotation, Color, Alpha, Active };

struct AnimKey {
    float time = 0;
    float value[4] = {0, 0, 0, 0};
};

struct AnimCurve {
    std::string path;
    AnimProperty property = AnimProperty::LocalScale;
    int components = 1;  // values given per key (2 for an [x, y] position: z is left alone)
    std::vector<AnimKey> keys;  // ascending time
    // Value at `time` (components as given).
    AnimKey Sample(float time) const;
};

struct AnimClip {
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
    std::vector<AnimCurve> curves;
};

struct AnimCondition {
    enum class Mode : std::uint8_t { If, IfNot, Greater, Less };
    std::string parameter;
    Mode mode = Mode::If;
    float threshold = 0;
};

struct AnimTransition {
    int from = -1;  // state index; -1 = any state
    int to = 0;
    std::vector<AnimCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    bool canTransitionToSelf = true;  // only for "*" transitions
};

struct AnimState {
    std::string name;
    int clip = -1;  // index into clips; -1 = holds nothing
    float speed = 1;
    std::string speedParameter;  // float parameter multiplying the speed; empty = none
};

struct AnimParameter {
    std::string name;
    AnimParameterType type = AnimParameterType::Float;
    float number = 0;  // float value
    bool flag = false; // bool value, or a trigger that is set
};

// A loaded controller (shared by every animator that uses it).
struct AnimatorController {
    std::string name;
    std::vector<AnimParameter> parameters;  // with their defaults
    std::vector<AnimClip> clips;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    int defaultState = 0;
    int FindState(const std::string& stateName) const;
};

// Loader for Resources (".anim.json"); errors name the file and the entry, and the entry is
// skipped. A file without any state is rejected (nullptr).
std::unique_ptr<AnimatorController> LoadAnimatorController(const ResourceFile& file);
// The same from text (tests); `label` names it in messages.
std::unique_ptr<AnimatorController> ParseAnimatorController(const std::string& text, const std::string& label);

class Animator : public Component {
public:
    const AnimatorController* controller = nullptr;
    // Multiplies the playing speed of every state (0 = paused).
    float speed = 1;

    template <class V> void Fields(V& v) {
        v("controller", controller);
        v("speed", speed);
    }

    // Re-entering the hierarchy starts over: default state, default parameters.
    void OnEnable() override;
    // Advances by the frame's (scaled) time: transitions, then the current clip is applied.
    void OnFrame() override;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;

    // Name of the current state ("" without a controller). Only layer 0 exists.
    std::string GetCurrentStateName(int layer = 0) const;
    bool IsInState(const std::string& stateName, int layer = 0) const;
    // Seconds played in the current state (scaled by the speeds).
    float stateTime() const { return stateTime_; }
    // stateTime over the clip's length, not wrapped (1 = played once).
    float normalizedTime() const;
    // Goes to a state at once (its clip from the start); false when there is no such state.
    bool Play(const std::string& stateName);
    // Advances by `seconds` right now (tests; OnFrame uses the frame time).
    void Advance(float seconds);

private:
    void Restart();
    void Sync() const;
    AnimParameter* Param(const std::string& name, AnimParameterType type);
    const AnimParameter* FindParam(const std::string& name) const;
    bool Holds(const AnimCondition& c) const;
    void Enter(int state);
    void ApplyClip();

    const AnimatorController* bound_ = nullptr;
    std::vector<AnimParameter> params_;
    int state_ = -1;
    float stateTime_ = 0;
    struct Binding {
        Ref<SceneObject> target;
        Ref<Component> tintable;  // the component used for colour curves
        bool resolved = false;
    };
    std::vector<Binding> bindings_;  // per curve of the current clip
};

}  // namespace dressup
