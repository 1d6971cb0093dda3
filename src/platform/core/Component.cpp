/*
 * Keeps a component's own flags and lists and hands the work to others: Engine runs its enable and
 * disable hooks and its timed calls, RoutineState its routines. The tokens and routines stored
 * here let everything the component started be stopped together.
 */
#include "platform/core/Component.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/routine/RoutineInternal.h"

namespace dressup {

Component::~Component() {
    if (!routines_.empty()) RoutineState::StopMany(routines_);
}

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name; }

std::string Component::DescribeForLog() const {
    return owner_ ? owner_->Path() + (typeName_.empty() ? "" : " (" + typeName_ + ")") : typeName_;
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // While the object is loading, inactive or going, only the flag changes; ActivateComponent
    // reads it later, when the object becomes active.
    if (!owner_ || owner_->constructing_ || !owner_->activeInHierarchy() || owner_->isDestroying()) return;
    if (on) Engine::Get().ActivateComponent(*this);
    else Engine::Get().DeactivateComponent(*this);
}

bool Component::isDestroying() const { return destroyed_ || (owner_ && owner_->isDestroying()); }

bool Component::isActiveAndEnabled() const {
    // enabledHook_ is set just before OnEnable and cleared just before OnDisable, so a routine can
    // start inside OnEnable but is refused inside OnCreate and OnDisable.
    return enabled_ && enabledHook_ && owner_ && owner_->activeInHierarchy() && !owner_->isDestroying();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!isActiveAndEnabled()) {
        Log::Error("A frame routine could not start: its component is inactive or disabled", this);
        return {};
    }
    return RoutineHandle(RoutineState::Start(*this, std::move(routine)));
}

void Component::StopRoutine(RoutineHandle& handle) { handle.Stop(); }

void Component::StopAllRoutines() {
    if (!routines_.empty()) RoutineState::StopMany(routines_);
}

int Component::InvokeRepeating(std::function<void()> op, float delay, float period) {
    const int token = Engine::Get().AddInvoke(*this, std::move(op), delay, period);
    invokes_.push_back(token);
    return token;
}

void Component::CancelInvoke(int token) {
    Engine::Get().CancelInvoke(token);
    invokes_.erase(std::remove(invokes_.begin(), invokes_.end(), token), invokes_.end());
}

void Component::CancelInvoke() {
    // The engine only marks its own entry, so invokes_ does not change under this loop.
    for (int t : invokes_) Engine::Get().CancelInvoke(t);
    invokes_.clear();
}

}  // namespace dressup
