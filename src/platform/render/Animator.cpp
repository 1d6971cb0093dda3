/*
 * Builds an animator controller from JSON text and plays it on an object's hierarchy. Loading
 * turns clip and state names into list indexes; a bad entry is logged and skipped or given a
 * fallback, and the result is null only without a JSON object or a usable state. In play, Advance
 * moves the state's time, writes the sampled pose through ApplyClip, then lets at most one
 * transition fire. Enter must come before ApplyClip, because it sizes the bindings that ApplyClip
 * fills and reuses. Parameter values live in the Animator's own copy, so playing never changes the
 * controller.
 */
#include "platform/render/Animator.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/data/Json.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderers.h"

namespace dressup {

// --- curves ---

AnimKey AnimCurve::Sample(float time) const {
    // An empty curve gives a default key, and times outside the keys hold the nearest end. These
    // exits also guarantee that the search below lands strictly inside the list, so both next and
    // next - 1 can be dereferenced.
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front();
    if (time >= keys.back().time) return keys.back();
    // Finds the first key strictly later than the time. With keys at 0, 1, 1 and 2 and time 1,
    // next is the key at 2 and a is the second key at 1, so two keys at one time make a clean
    // jump.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const AnimKey& k) { return t < k.time; });
    const AnimKey& b = *next;
    const AnimKey& a = *(next - 1);
    AnimKey out;
    out.time = time;
    const float span = b.time - a.time;
    // For keys at 1 and 3 and time 1.5, the span is 2 and f is 0.25.
    const float f = span > 0 ? (time - a.time) / span : 1.0f;
    for (int i = 0; i < 4; ++i) out.value[i] = a.value[i] + (b.value[i] - a.value[i]) * f;
    if (property == AnimProperty::Active) out.value[0] = a.value[0];  // flags switch at keys
    return out;
}

// Returns the first match, or -1. The loader uses the -1 both to spot missing names and to accept
// a state name as new.
int AnimatorController::FindState(const std::string& stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

// --- loading ---

namespace {

using nlohmann::json;

// Carries the label that every loading error starts with. Error only logs: the caller must itself
// return or continue to bring about the consequence it announces.
struct Parser {
    std::string label;
    void Error(const std::string& where, const std::string& what, const std::string& consequence) const {
        Log::Error("Animator controller " + label + ": " + where + ": " + what + "; " + consequence);
    }
};

// Names must match exactly. On false both outputs keep their old values; on true maxComponents is
// the full width, and ReadCurve decides which shorter values are also accepted.
bool ReadProperty(const std::string& s, AnimProperty& p, int& maxComponents) {
    struct Entry { const char* name; AnimProperty property; int components; };
    static const Entry entries[] = {
        {"localPosition", AnimProperty::LocalPosition, 3}, {"localScale", AnimProperty::LocalScale, 3},
        {"localRotation", AnimProperty::LocalRotation, 1}, {"color", AnimProperty::Color, 4},
        {"alpha", AnimProperty::Alpha, 1},                 {"active", AnimProperty::Active, 1},
    };
    for (const Entry& e : entries)
        if (s == e.name) {
            p = e.property;
            maxComponents = e.components;
            return true;
        }
    return false;
}

// One bad key rejects the whole curve. The curve may be partly filled by then, so the caller must
// use it only when this returns true.
bool ReadCurve(const Parser& ps, const std::string& where, const json& j, AnimCurve& curve) {
    if (!j.is_object()) { ps.Error(where, "not an object", "the curve is skipped"); return false; }
    curve.path = j.value("path", std::string());
    int maxComponents = 1;
    const std::string prop = j.contains("property") && j["property"].is_string() ? j["property"].get<std::string>() : "";
    if (!ReadProperty(prop, curve.property, maxComponents)) {
        ps.Error(where, "unknown property \"" + prop + "\"", "the curve is skipped");
        return false;
    }
    const auto keys = j.find("keys");
    if (keys == j.end() || !keys->is_array() || keys->empty()) {
        ps.Error(where, "needs a non-empty \"keys\" list", "the curve is skipped");
        return false;
    }
    // Stays -1 until the first key is accepted; after that each key must have the same number of
    // components.
    int components = -1;
    for (std::size_t i = 0; i < keys->size(); ++i) {
        const json& k = (*keys)[i];
        const std::string at = where + ".keys[" + std::to_string(i) + "]";
        if (!k.is_array() || k.size() != 2 || !k[0].is_number()) {
            ps.Error(at, "expected [time, value]", "the curve is skipped");
            return false;
        }
        AnimKey key;
        key.time = k[0].get<float>();
        // Counts the numbers read, with -1 marking an unusable value. A boolean counts as one
        // number, 1 or 0, so an active curve can be written with true and false.
        int n = 0;
        if (k[1].is_number() || k[1].is_boolean()) {
            key.value[0] = k[1].is_boolean() ? (k[1].get<bool>() ? 1.0f : 0.0f) : k[1].get<float>();
            n = 1;
        } else if (k[1].is_array() && !k[1].empty() && k[1].size() <= 4) {
            for (const json& v : k[1]) {
                if (!v.is_number()) { n = -1; break; }
                key.value[n++] = v.get<float>();
            }
        } else {
            n = -1;
        }
        // Position and scale take 2 or 3 numbers, colour 3 or 4, and the rest exactly 1. A
        // localScale value of [2, 2] fits, but a following key of [2, 2, 1] fails the component
        // check below.
        const bool vector = curve.property == AnimProperty::LocalPosition || curve.property == AnimProperty::LocalScale;
        const bool fits = n == maxComponents || (vector && n == 2) ||
                          (curve.property == AnimProperty::Color && n == 3);
        if (n < 0 || !fits || (components >= 0 && n != components)) {
            ps.Error(at, "the value does not fit \"" + prop + "\"", "the curve is skipped");
            return false;
        }
        // A colour without alpha is made opaque here, which is why the curve can report 4
        // components for colour whatever the file gave.
        if (curve.property == AnimProperty::Color && n == 3) key.value[3] = 1;
        // Sample's binary search relies on this order. Equal times are let through.
        if (!curve.keys.empty() && key.time < curve.keys.back().time) {
            ps.Error(at, "times must not decrease", "the curve is skipped");
            return false;
        }
        components = n;
        curve.keys.push_back(key);
    }
    // A vector curve given with two numbers keeps the count 2, which tells ApplyClip to leave the
    // target's z alone.
    curve.components = curve.property == AnimProperty::Color ? 4 : components;
    return true;
}

// Must run before the states are read, since they look clips up by name. A clip whose curves were
// all rejected is still added, so states naming it resolve and keep time without moving anything.
void ReadClips(const Parser& ps, const json& j, AnimatorController& c) {
    const auto clips = j.find("clips");
    if (clips == j.end()) return;
    if (!clips->is_object()) { ps.Error("clips", "must be an object of named clips", "no clips"); return; }
    for (const auto& [name, cj] : clips->items()) {
        const std::string where = "clips." + name;
        if (!cj.is_object()) { ps.Error(where, "not an object", "the clip is skipped"); continue; }
        AnimClip clip;
        clip.name = name;
        float lastKey = 0;
        if (const auto curves = cj.find("curves"); curves != cj.end() && curves->is_array()) {
            for (std::size_t i = 0; i < curves->size(); ++i) {
                AnimCurve curve;
                if (ReadCurve(ps, where + ".curves[" + std::to_string(i) + "]", (*curves)[i], curve)) {
                    lastKey = std::max(lastKey, curve.keys.back().time);
                    clip.curves.push_back(std::move(curve));
                }
            }
        }
        // The latest key of the accepted curves is the default length. An explicit length replaces
        // it even when shorter, which cuts off the later keys; a longer one holds the last pose
        // for the rest.
        clip.length = lastKey;
        if (const auto len = cj.find("length"); len != cj.end()) {
            if (len->is_number() && len->get<float>() > 0) clip.length = len->get<float>();
            else ps.Error(where + ".length", "must be a positive number", "the last key's time is used");
        }
        // The division in normalizedTime and the fmod in ApplyClip both need a length above zero.
        if (!(clip.length > 0)) clip.length = 1;  // a clip of one pose still counts time for exit times
        clip.loop = cj.value("loop", false);
        c.clips.push_back(std::move(clip));
    }
}

int ClipIndex(const AnimatorController& c, const std::string& name) {
    for (std::size_t i = 0; i < c.clips.size(); ++i)
        if (c.clips[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace

// The order of sections matters: clips before states, and states before the default state and the
// transitions, because each step resolves names against lists already filled. Indexes count
// accepted entries, not file positions: if states[0] is skipped, states[1] becomes state 0.
std::unique_ptr<AnimatorController> ParseAnimatorController(const std::string& text, const std::string& label) {
    const Parser ps{label};
    json j;
    std::string parseError;
    if (!ParseJson(text, j, parseError) || !j.is_object()) {
        ps.Error("the file", parseError.empty() ? "is not a JSON object" : "is not a JSON object (" + parseError + ")",
                 "the controller is missing");
        return nullptr;
    }
    auto c = std::make_unique<AnimatorController>();
    c->name = label;

    if (const auto params = j.find("parameters"); params != j.end() && params->is_array()) {
        for (std::size_t i = 0; i < params->size(); ++i) {
            const json& pj = (*params)[i];
            const std::string where = "parameters[" + std::to_string(i) + "]";
            if (!pj.is_object() || !pj.contains("name") || !pj["name"].is_string()) {
                ps.Error(where, "needs a \"name\"", "the parameter is skipped");
                continue;
            }
            AnimParameter p;
            p.name = pj["name"].get<std::string>();
            // A missing type means float. A default of the wrong JSON type is ignored without an
            // error, and a trigger's default is not read at all.
            const std::string type = pj.value("type", std::string("float"));
            if (type == "float") {
                p.type = AnimParameterType::Float;
                if (pj.contains("default") && pj["default"].is_number()) p.number = pj["default"].get<float>();
            } else if (type == "bool") {
                p.type = AnimParameterType::Bool;
                if (pj.contains("default") && pj["default"].is_boolean()) p.flag = pj["default"].get<bool>();
            } else if (type == "trigger") {
                p.type = AnimParameterType::Trigger;
            } else {
                ps.Error(where, "type \"" + type + "\" is not float, bool or trigger", "the parameter is skipped");
                continue;
            }
            c->parameters.push_back(std::move(p));
        }
    }

    ReadClips(ps, j, *c);

    if (const auto states = j.find("states"); states != j.end() && states->is_array()) {
        for (std::size_t i = 0; i < states->size(); ++i) {
            const json& sj = (*states)[i];
            const std::string where = "states[" + std::to_string(i) + "]";
            if (!sj.is_object() || !sj.contains("name") || !sj["name"].is_string()) {
                ps.Error(where, "needs a \"name\"", "the state is skipped");
                continue;
            }
            AnimState s;
            s.name = sj["name"].get<std::string>();
            // Names must be unique because transitions, the default state and Play all find a
            // state by name.
            if (c->FindState(s.name) >= 0) {
                ps.Error(where, "a second state named \"" + s.name + "\"", "it is skipped");
                continue;
            }
            if (sj.contains("clip")) {
                const std::string clip = sj["clip"].is_string() ? sj["clip"].get<std::string>() : "";
                s.clip = ClipIndex(*c, clip);
                if (s.clip < 0) ps.Error(where, "no clip named \"" + clip + "\"", "the state plays nothing");
            }
            if (sj.contains("speed") && sj["speed"].is_number()) s.speed = sj["speed"].get<float>();
            // The name is not checked against the parameters. GetFloat gives 0 for an unknown one,
            // so such a state stands still at its first pose.
            s.speedParameter = sj.value("speedParameter", std::string());
            c->states.push_back(std::move(s));
        }
    }
    // Restart enters the default state without a range check, so a controller with no states must
    // not get out of here.
    if (c->states.empty()) {
        ps.Error("states", "there is no state", "the controller is missing");
        return nullptr;
    }
    if (const auto def = j.find("defaultState"); def != j.end()) {
        const int idx = def->is_string() ? c->FindState(def->get<std::string>()) : -1;
        if (idx >= 0) c->defaultState = idx;
        else ps.Error("defaultState", "names no state", "the first state is the default");
    }

    if (const auto transitions = j.find("transitions"); transitions != j.end() && transitions->is_array()) {
        for (std::size_t i = 0; i < transitions->size(); ++i) {
            const json& tj = (*transitions)[i];
            const std::string where = "transitions[" + std::to_string(i) + "]";
            if (!tj.is_object()) { ps.Error(where, "not an object", "the transition is skipped"); continue; }
            AnimTransition t;
            const std::string from = tj.value("from", std::string("*"));
            const std::string to = tj.value("to", std::string());
            // A from of -1 means any state, but FindState also returns -1 for a missing name. The
            // check below therefore looks at the text as well, so a misspelt source is not taken
            // for "*".
            t.from = from == "*" ? -1 : c->FindState(from);
            t.to = c->FindState(to);
            if ((from != "*" && t.from < 0) || t.to < 0) {
                ps.Error(where, "\"" + from + "\" -> \"" + to + "\" names a missing state", "the transition is skipped");
                continue;
            }
            // One bad condition drops the whole transition; keeping it with the remaining
            // conditions would let it fire more readily than the file asked.
            bool ok = true;
            if (const auto conds = tj.find("conditions"); conds != tj.end() && conds->is_array()) {
                for (std::size_t k = 0; k < conds->size() && ok; ++k) {
                    const json& cj = (*conds)[k];
                    AnimCondition cond;
                    // The parameter need not be declared: until a setter creates it, Holds treats
                    // the condition as not met.
                    cond.parameter = cj.is_object() ? cj.value("parameter", std::string()) : std::string();
                    const std::string mode = cj.is_object() ? cj.value("mode", std::string("if")) : "";
                    if (mode == "if") cond.mode = AnimCondition::Mode::If;
                    else if (mode == "ifNot") cond.mode = AnimCondition::Mode::IfNot;
                    else if (mode == "greater") cond.mode = AnimCondition::Mode::Greater;
                    else if (mode == "less") cond.mode = AnimCondition::Mode::Less;
                    else ok = false;
                    if (cj.is_object() && cj.contains("threshold") && cj["threshold"].is_number())
                        cond.threshold = cj["threshold"].get<float>();
                    if (!ok || cond.parameter.empty()) {
                        ps.Error(where + ".conditions[" + std::to_string(k) + "]",
                                 "needs a \"parameter\" and a mode of if, ifNot, greater or less",
                                 "the transition is skipped");
                        ok = false;
                    }
                    t.conditions.push_back(std::move(cond));
                }
            }
            if (!ok) continue;
            // Counted in clip lengths, not seconds, and may be above 1: for a clip of 2 seconds,
            // 2.5 is reached after 5 seconds in the state.
            if (const auto et = tj.find("exitTime"); et != tj.end()) {
                if (et->is_number() && et->get<float>() >= 0) {
                    t.hasExitTime = true;
                    t.exitTime = et->get<float>();
                } else {
                    ps.Error(where + ".exitTime", "must be a number from 0", "the transition is skipped");
                    continue;
                }
            }
            if (!t.hasExitTime && t.conditions.empty()) {
                // It would fire every frame and the state would never play.
                ps.Error(where, "has neither conditions nor an exit time", "it waits for the end of the clip (exitTime 1)");
                t.hasExitTime = true;
                t.exitTime = 1;
            }
            // Matters only for "*" transitions; one that names its own state as both ends ignores
            // it.
            t.canTransitionToSelf = tj.value("canTransitionToSelf", true);
            c->transitions.push_back(std::move(t));
        }
    }
    return c;
}

// The file path serves both as the label in errors and as the controller's name.
std::unique_ptr<AnimatorController> LoadAnimatorController(const ResourceFile& file) {
    return ParseAnimatorController(std::string(file.bytes.begin(), file.bytes.end()), file.filePath);
}

// --- Animator ---

void Animator::OnEnable() { Restart(); }

// Has to run before any parameter is touched: Restart replaces the whole parameter list, so a
// value set ahead of it would be lost. The cast lets const getters bind too.
void Animator::Sync() const {
    // A controller given after the component was added (code does that) binds on first use.
    if (bound_ != controller) const_cast<Animator*>(this)->Restart();
}

// Also runs on every enable, so disabling and enabling again resets parameters to their defaults
// and returns to the default state. It writes no pose; that waits for the next Advance or Play.
// Clearing before the null check leaves an Animator without a controller in state -1.
void Animator::Restart() {
    bound_ = controller;
    params_.clear();
    state_ = -1;
    stateTime_ = 0;
    bindings_.clear();
    if (!bound_) return;
    params_ = bound_->parameters;
    Enter(bound_->defaultState);
}

// Makes one unresolved binding per curve, matched by index, even when the same state is entered
// again. Time restarts at 0, so any overshoot past an exit time is dropped rather than carried
// into the new state.
void Animator::Enter(int state) {
    state_ = state;
    stateTime_ = 0;
    bindings_.clear();
    if (!bound_ || state_ < 0) return;
    const int clip = bound_->states[static_cast<std::size_t>(state_)].clip;
    if (clip >= 0) bindings_.resize(bound_->clips[static_cast<std::size_t>(clip)].curves.size());
}

// Reading an unknown name returns null and adds nothing, unlike Param.
const AnimParameter* Animator::FindParam(const std::string& name) const {
    for (const AnimParameter& p : params_)
        if (p.name == name) return &p;
    return nullptr;
}

// The type is used only for a newly made entry; an existing one keeps its own. The pointer goes
// into a vector that may grow on the next call, so use it at once and do not keep it.
AnimParameter* Animator::Param(const std::string& name, AnimParameterType type) {
    for (AnimParameter& p : params_)
        if (p.name == name) return &p;
    // Parameters the controller does not declare are kept too, so a later query reads them back.
    AnimParameter& p = params_.emplace_back();
    p.name = name;
    p.type = type;
    return &p;
}

// A trigger stays set until a transition that has a condition on it fires, ResetTrigger clears it,
// or Restart reloads the parameters.
void Animator::SetTrigger(const std::string& name) { Sync(); Param(name, AnimParameterType::Trigger)->flag = true; }
void Animator::ResetTrigger(const std::string& name) { Sync(); Param(name, AnimParameterType::Trigger)->flag = false; }
void Animator::SetBool(const std::string& name, bool value) { Sync(); Param(name, AnimParameterType::Bool)->flag = value; }
bool Animator::GetBool(const std::string& name) const {
    Sync();
    const AnimParameter* p = FindParam(name);
    return p && p->flag;
}
void Animator::SetFloat(const std::string& name, float value) { Sync(); Param(name, AnimParameterType::Float)->number = value; }
float Animator::GetFloat(const std::string& name) const {
    Sync();
    const AnimParameter* p = FindParam(name);
    return p ? p->number : 0.0f;
}

// There is a single layer, 0; asking for another gives an empty name.
std::string Animator::GetCurrentStateName(int layer) const {
    Sync();
    if (layer != 0 || !bound_ || state_ < 0) return {};
    return bound_->states[static_cast<std::size_t>(state_)].name;
}

bool Animator::IsInState(const std::string& stateName, int layer) const {
    Sync();
    return layer == 0 && bound_ && state_ >= 0 && bound_->states[static_cast<std::size_t>(state_)].name == stateName;
}

// Not wrapped for loops: a 2-second clip after 5 seconds gives 2.5, so exit times above 1 can
// count repeats. A state without a clip uses a length of 1, so its value is plain seconds.
float Animator::normalizedTime() const {
    if (!bound_ || state_ < 0) return 0;
    const int clip = bound_->states[static_cast<std::size_t>(state_)].clip;
    const float length = clip >= 0 ? bound_->clips[static_cast<std::size_t>(clip)].length : 1.0f;
    return stateTime_ / length;
}

// An unknown name leaves the current state running. Otherwise the first pose is written
// immediately, and naming the current state restarts it. Conditions are not consulted and set
// triggers stay set.
bool Animator::Play(const std::string& stateName) {
    Sync();
    const int s = bound_ ? bound_->FindState(stateName) : -1;
    if (s < 0) return false;
    Enter(s);
    ApplyClip();
    return true;
}

// A missing parameter fails every mode, IfNot included. If and IfNot read the number of a float
// and the flag of other types, while Greater and Less always read the number and exclude equality.
bool Animator::Holds(const AnimCondition& c) const {
    const AnimParameter* p = FindParam(c.parameter);
    if (!p) return false;
    switch (c.mode) {
        case AnimCondition::Mode::If: return p->type == AnimParameterType::Float ? p->number != 0 : p->flag;
        case AnimCondition::Mode::IfNot: return p->type == AnimParameterType::Float ? p->number == 0 : !p->flag;
        case AnimCondition::Mode::Greater: return p->number > c.threshold;
        case AnimCondition::Mode::Less: return p->number < c.threshold;
    }
    return false;
}

void Animator::OnFrame() { Advance(Time::deltaTime()); }

void Animator::Advance(float seconds) {
    Sync();
    if (!bound_ || state_ < 0) return;
    const AnimState& st = bound_->states[static_cast<std::size_t>(state_)];
    // The factors multiply: speed 2, state speed 0.5 and a parameter of 3 give a rate of 3, so a
    // step of 0.1 seconds adds 0.3. A negative product runs the state backwards.
    float rate = speed * st.speed;
    if (!st.speedParameter.empty()) rate *= GetFloat(st.speedParameter);
    stateTime_ += seconds * rate;
    // The pose of the time reached comes first, so a clip's last key is shown even when its exit
    // time ends the state in this same step.
    ApplyClip();

    const float normalized = normalizedTime();
    for (int pass = 0; pass < 2; ++pass) {  // "*" transitions first, then the current state's
        // Within a pass the controller's order is the priority: the first transition that passes
        // every test wins.
        for (const AnimTransition& t : bound_->transitions) {
            if (pass == 0 ? t.from != -1 : t.from != state_) continue;
            if (pass == 0 && !t.canTransitionToSelf && t.to == state_) continue;
            // Stays satisfied once reached, so a transition with conditions can still fire later.
            // With length 2 and exitTime 0.75 it is open from 1.5 seconds on.
            if (t.hasExitTime && normalized < t.exitTime) continue;
            // All conditions must hold; an empty list passes, leaving the exit time alone to
            // decide.
            bool all = true;
            for (const AnimCondition& c : t.conditions) all = all && Holds(c);
            if (!all) continue;
            // Only triggers named by the transition that fires are used up. Those tested by a
            // transition that failed remain set for a later step.
            for (const AnimCondition& c : t.conditions)
                for (AnimParameter& p : params_)
                    if (p.name == c.parameter && p.type == AnimParameterType::Trigger) p.flag = false;
            // The new state's first pose is written in the same step, so no frame is left on the
            // old one. Returning here keeps transitions that are already satisfied from chaining
            // endlessly within one call.
            Enter(t.to);
            ApplyClip();
            return;
        }
    }
}

void Animator::ApplyClip() {
    if (!bound_ || state_ < 0) return;
    const int clipIndex = bound_->states[static_cast<std::size_t>(state_)].clip;
    if (clipIndex < 0) return;
    const AnimClip& clip = bound_->clips[static_cast<std::size_t>(clipIndex)];
    float t = stateTime_;
    // Wraps the time in either direction: with length 2, a time of 5 gives 1, and -0.5 gives fmod
    // -0.5, raised to 1.5.
    if (clip.loop) {
        t = std::fmod(t, clip.length);
        if (t < 0) t += clip.length;
    } else {
        t = std::clamp(t, 0.0f, clip.length);
    }
    for (std::size_t i = 0; i < clip.curves.size() && i < bindings_.size(); ++i) {
        const AnimCurve& curve = clip.curves[i];
        Binding& b = bindings_[i];
        if (!b.resolved || !b.target) {
            // Resolved once per state entry; a target made later is picked up at the next entry.
            if (b.resolved) continue;
            b.resolved = true;
            Transform* tr = &transform();
            std::size_t start = 0;
            // Walks down one child name at a time: "Body/Arm" looks for Body, then for Arm under
            // it. An empty path skips the loop and means the animator's own object; a missing
            // child ends the walk with null.
            while (tr && start < curve.path.size()) {
                std::size_t end = curve.path.find('/', start);
                if (end == std::string::npos) end = curve.path.size();
                tr = tr->Find(curve.path.substr(start, end - start));
                start = end + 1;
            }
            if (!tr) continue;
            b.target = &tr->sceneObject();
            // Only colour and alpha need a tintable component, and the first one on the object is
            // taken. Without one the curve has no effect.
            if (curve.property == AnimProperty::Color || curve.property == AnimProperty::Alpha)
                for (const auto& c : tr->sceneObject().components())
                    if (dynamic_cast<Tintable*>(c.get())) {
                        b.tintable = c.get();
                        break;
                    }
        }
        SceneObject& target = *b.target;
        const AnimKey v = curve.Sample(t);
        Transform& tr = target.transform();
        switch (curve.property) {
            case AnimProperty::LocalPosition: {
                const Vector3 p = tr.localPosition();
                // With only two components the current z is kept, so a flat curve does not disturb
                // depth.
                tr.SetLocalPosition({v.value[0], v.value[1], curve.components >= 3 ? v.value[2] : p.z});
                break;
            }
            case AnimProperty::LocalScale: {
                const Vector3 s = tr.localScale();
                tr.SetLocalScale({v.value[0], v.value[1], curve.components >= 3 ? v.value[2] : s.z});
                break;
            }
            case AnimProperty::LocalRotation: {
                const Vector3 e = tr.localEulerAngles();
                // Only z is animated, and as a plain number: going from 350 to 10 passes through
                // 180 rather than taking the short way through 0.
                tr.SetLocalEulerAngles({e.x, e.y, v.value[0]});
                break;
            }
            case AnimProperty::Color:
            case AnimProperty::Alpha: {
                Component* c = b.tintable.Get();
                auto* tint = c ? dynamic_cast<Tintable*>(c) : nullptr;
                if (!tint) break;
                if (curve.property == AnimProperty::Color) tint->SetTint({v.value[0], v.value[1], v.value[2], v.value[3]});
                else {
                    // Changes alpha alone and keeps the current colour. Curves are applied in list
                    // order, so an alpha curve after a colour curve on the same object overrides
                    // that curve's alpha.
                    Color col = tint->tint();
                    col.a = v.value[0];
                    tint->SetTint(col);
                }
                break;
            }
            case AnimProperty::Active: {
                const bool on = v.value[0] >= 0.5f;
                // The pose is written on every step, so the comparison limits SetActive to real
                // changes.
                if (target.activeSelf() != on) target.SetActive(on);
                break;
            }
        }
    }
}

}  // namespace dressup
