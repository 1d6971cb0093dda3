// Engine internals of frame routines: the running state of a started routine and the lists of
// waiting ones the frame loop resumes. Only the engine's own files include this.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/routine/Routine.h"

namespace dressup {

// The running state of one started routine (engine internal).
struct RoutineState : std::enable_shared_from_this<RoutineState> {
    enum class Wait { None, NextFrame, EndOfFrame, Seconds, Child };
    co::coroutine_handle<Routine::promise_type> handle;
    Component* owner = nullptr;
    Wait wait = Wait::None;
    double wakeAt = 0;         // game time, for Seconds
    int registeredFrame = 0;   // frame in which the wait began
    std::uint64_t registeredSeq = 0;
    bool running = false, done = false, stopped = false;
    std::vector<std::weak_ptr<RoutineState>> waiters;  // routines waiting for this one to end
    std::shared_ptr<RoutineState> child;  // started by co_await IeOther() and awaited now

    ~RoutineState();
    // Runs the coroutine up to its next wait (or its end).
    void Resume();
    void Stop();
    bool finished() const { return done || stopped; }
    // Starts `routine` on `owner` and runs it up to its first wait.
    static std::shared_ptr<RoutineState> Start(Component& owner, Routine routine);
    // Stops several at once: all are marked first, so none of them resumes a waiter among them.
    static void StopMany(std::vector<std::shared_ptr<RoutineState>> list);

private:
    void Finish();
    void FreeHandle();
};

// The engine's lists of waiting routines; the frame loop calls these at its fixed steps.
namespace RoutineScheduler {
void ResumeFrameWaits(int frame, double now);  // step 4: next frame and seconds
void ResumeEndOfFrameWaits();                  // step 7
void Clear();
std::size_t WaitingCount();
}  // namespace RoutineScheduler

std::shared_ptr<RoutineState> StateOf(const RoutineHandle& h);

}  // namespace dressup
