/*
 * Runs coroutines across frames: starts them, parks them while they wait, and resumes or stops
 * them. A started routine runs at once to its first wait, which either registers its state in one
 * of two lists or adds it to the waiters of another routine. The scheduler passes empty these
 * lists and resume the entries that are due. Ending and stopping both lead to Finish, which frees
 * the coroutine, stops an owned child, leaves the owner's list and resumes the waiters. Resumed
 * code may start or stop routines, so state is kept alive and lists are moved aside before it
 * runs.
 */
#include "platform/routine/Routine.h"
#include "platform/routine/RoutineInternal.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace dressup {
namespace {

struct Lists {
    std::vector<std::shared_ptr<RoutineState>> frame;  // next frame and seconds
    std::vector<std::shared_ptr<RoutineState>> endOfFrame;
    std::uint64_t seq = 0;
};

Lists& L() { return Engine::ModuleState<Lists>(); }

// The list shares ownership of the state. The frame number and the growing sequence number let the
// scheduler tell waits begun during a pass from older ones.
void Register(RoutineState& s, RoutineState::Wait wait, float seconds) {
    Engine& e = Engine::Get();
    s.wait = wait;
    s.registeredFrame = e.frameCount();
    s.registeredSeq = ++L().seq;
    s.wakeAt = e.preciseTime() + seconds;
    auto self = s.shared_from_this();
    if (wait == RoutineState::Wait::EndOfFrame) L().endOfFrame.push_back(std::move(self));
    else L().frame.push_back(std::move(self));
}

}  // namespace

bool RoutineHandle::IsRunning() const {
    auto s = state_.lock();
    return s && !s->finished();
}

void RoutineHandle::Stop() {
    if (auto s = state_.lock()) s->Stop();
    state_.reset();
}

void Routine::promise_type::unhandled_exception() {
    std::string text = "A frame routine ended with an exception; it has been stopped";
    try {
        // Rethrowing is how the current exception is reached to read its text. The coroutine then
        // goes to its final suspend, where Resume() sees it as done and finishes it.
        throw;
    } catch (const std::exception& e) {
        text += ": ";
        text += e.what();
    } catch (...) {
    }
    Log::Error(text, state ? state->owner : nullptr);
}

void Routine::promise_type::WaitAwaiter::await_suspend(co::coroutine_handle<promise_type> h) {
    RoutineState& s = *h.promise().state;
    const auto wait = kind == 1 ? RoutineState::Wait::EndOfFrame
                                : kind == 2 ? RoutineState::Wait::Seconds : RoutineState::Wait::NextFrame;
    Register(s, wait, seconds);
}

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine child) {
    if (!state || !state->owner) return {nullptr};
    // The child runs to its first wait inside Start, so one that never waits is already finished
    // and await_ready() lets the parent go on without suspending.
    return {RoutineState::Start(*state->owner, std::move(child)), true};
}

std::shared_ptr<RoutineState> StateOf(const RoutineHandle& h) { return h.state_.lock(); }

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(RoutineHandle handle) {
    return {StateOf(handle)};
}

bool Routine::promise_type::ChildAwaiter::await_ready() const noexcept {
    return !child || child->finished();
}

bool Routine::promise_type::ChildAwaiter::await_suspend(co::coroutine_handle<promise_type> h) {
    RoutineState& s = *h.promise().state;
    if (!child || child->finished()) return false;
    s.wait = RoutineState::Wait::Child;
    // Only a child started by this wait is stored, as Finish() stops whatever is stored here; a
    // routine awaited through a handle keeps running.
    if (owned) s.child = child;
    child->waiters.push_back(s.weak_from_this());
    return true;
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();  // made but never started
}

RoutineState::~RoutineState() { FreeHandle(); }

void RoutineState::FreeHandle() {
    if (handle) {
        auto h = handle;
        // Cleared before the destroy, because destructors of the coroutine's locals may lead back
        // here and must not destroy the frame twice.
        handle = {};
        h.destroy();
    }
}

std::shared_ptr<RoutineState> RoutineState::Start(Component& owner, Routine routine) {
    auto s = std::make_shared<RoutineState>();
    s->handle = routine.handle_;
    routine.handle_ = {};
    s->owner = &owner;
    if (s->handle) s->handle.promise().state = s.get();
    // Listed with the owner before the first run, so that an owner stopped by this very run
    // already knows the routine.
    owner.routines_.push_back(s);
    s->Resume();
    return s;
}

void RoutineState::Resume() {
    if (finished() || running || !handle) return;
    auto keep = shared_from_this();  // the coroutine may stop its owner, which drops us
    wait = Wait::None;
    child.reset();  // whatever it awaited has ended
    running = true;
    handle.resume();
    running = false;
    // A Stop() made during the run has only set its flag, as a coroutine must be suspended before
    // its frame can be destroyed; Finish() does that now.
    if (!stopped && handle && handle.done()) done = true;
    if (finished()) Finish();
}

void RoutineState::Stop() {
    if (finished()) return;
    stopped = true;
    if (!running) Finish();
    // When running, Resume() finishes it as soon as the coroutine suspends.
}

// The list is taken by value because Finish() erases entries from the owner's own list while this
// loop runs.
void RoutineState::StopMany(std::vector<std::shared_ptr<RoutineState>> list) {
    for (auto& s : list) s->stopped = true;
    for (auto& s : list)
        if (!s->running) s->Finish();
}

void RoutineState::Finish() {
    // Erasing the owner's entry below may drop the last other reference to this state.
    auto keep = shared_from_this();
    FreeHandle();
    // A stopped routine takes the routine it started and waits for with it.
    if (auto c = std::move(child)) c->Stop();
    if (owner) {
        auto& v = owner->routines_;
        v.erase(std::remove(v.begin(), v.end(), keep), v.end());
    }
    // Whoever waited for this routine goes on now.
    auto waiting = std::move(waiters);
    waiters.clear();
    // A waiter may be gone or waiting for something else by now, and Resume() itself turns away
    // one that is stopped.
    for (auto& w : waiting)
        if (auto ws = w.lock(); ws && ws->wait == Wait::Child) ws->Resume();
}

namespace RoutineScheduler {

void ResumeFrameWaits(int frame, double now) {
    auto& list = L().frame;
    if (list.empty()) return;
    // Entries added while we resume (a routine waiting again) wait for a later frame.
    auto due = std::move(list);
    list.clear();
    std::vector<std::shared_ptr<RoutineState>> later;
    for (auto& s : due) {
        if (s->finished()) continue;
        // A wait begun in frame 10 ends in frame 11 at the earliest, even if its time is up. The
        // small tolerance keeps rounding in the clock from costing an extra frame.
        const bool ready = s->registeredFrame < frame &&
                           (s->wait == RoutineState::Wait::NextFrame ||
                            (s->wait == RoutineState::Wait::Seconds && now + 1e-6 >= s->wakeAt));
        if (ready) s->Resume();
        else if (s->wait == RoutineState::Wait::NextFrame || s->wait == RoutineState::Wait::Seconds)
            later.push_back(std::move(s));
    }
    // Older waits go back in front of those added during the pass, which keeps the list in order
    // of registration.
    list.insert(list.begin(), std::make_move_iterator(later.begin()), std::make_move_iterator(later.end()));
}

void ResumeEndOfFrameWaits() {
    auto& list = L().endOfFrame;
    if (list.empty()) return;
    // With a cut of 7, a routine that waits again during this pass gets 8 or more and stays for
    // the next call, so a loop on EndOfFrame cannot spin here.
    const std::uint64_t cut = L().seq;
    auto due = std::move(list);
    list.clear();
    std::vector<std::shared_ptr<RoutineState>> later;
    for (auto& s : due) {
        if (s->finished() || s->wait != RoutineState::Wait::EndOfFrame) continue;
        if (s->registeredSeq <= cut) s->Resume();
        else later.push_back(std::move(s));
    }
    list.insert(list.begin(), std::make_move_iterator(later.begin()), std::make_move_iterator(later.end()));
}

// Drops only the lists' references; no routine is marked as stopped here.
void Clear() {
    L().frame.clear();
    L().endOfFrame.clear();
}

// Stopped routines still count until the next pass over their list drops them.
std::size_t WaitingCount() { return L().frame.size() + L().endOfFrame.size(); }

}  // namespace RoutineScheduler
}  // namespace dressup
