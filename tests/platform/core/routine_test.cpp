/*
 * Runs routines on a stepped engine and compares the exact order and frame of their marks.
 * Stepper's routines write to the shared hook log, the tests start them and advance frames with
 * Run, and the log then shows where each wait resumed. Frame 0 is the time before the first Run,
 * so a mark at 0 was made inside StartRoutine itself. The later tests cover how a routine ends: by
 * handle, by exception, or with its owner.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <stdexcept>

#include "platform/routine/Routine.h"
#include "platform/routine/RoutineInternal.h"  // the waiting lists, to see nothing is left behind
#include "support/EngineFixture.h"

using namespace dressup;
using namespace dressup::test;
using ::testing::ElementsAre;

namespace {

class RoutineTest : public EngineTest {};

// Writes "<label>@<frame>" to the shared log at every step of its routines.
class Stepper : public Component {
public:
    void Mark(const std::string& label) {
        HookLog::Lines().push_back(label + "@" + std::to_string(Time::frameCount()));
    }
    Routine IeNext() { Mark("a"); co_await NextFrame{}; Mark("b"); co_await NextFrame{}; Mark("c"); }
    Routine IeEnd() { Mark("start"); co_await EndOfFrame{}; Mark("end"); }
    Routine IeSeconds(float s) { Mark("s0"); co_await Seconds{s}; Mark("s1"); }
    Routine IeChild() { Mark("child0"); co_await NextFrame{}; co_await NextFrame{}; Mark("child1"); }
    // The child is awaited directly and so belongs to this routine: stopping the parent stops it
    // too. IeWaitsFor awaits a handle instead, and that routine has a life of its own.
    Routine IeParent() { Mark("parent0"); co_await IeChild(); Mark("parent1"); }
    Routine IeInstantChild() { Mark("instant"); co_return; }
    Routine IeParentOfInstant() { co_await IeInstantChild(); Mark("after-instant"); }
    Routine IeForever() { for (;;) { Mark("tick"); co_await NextFrame{}; } }
    Routine IeWaitsFor(RoutineHandle h) { Mark("waiter0"); co_await h; Mark("waiter1"); }
    // The wait comes first so that the exception is thrown while a frame runs, not inside
    // StartRoutine.
    Routine IeThrows() {
        co_await NextFrame{};
        throw std::runtime_error("the wardrobe file has no slots");
    }
    // Deactivating the owner stops this routine while its own body is still on the stack. The body
    // runs on to the next wait and is never resumed from there.
    Routine IeStopsItsOwner() { Mark("x"); sceneObject().SetActive(false); co_await NextFrame{}; Mark("never"); }
    // Registers its end-of-frame mark in OnAfterFrame (step 5): it must run at step 7 of the same frame.
    bool wantEnd = false;
    // The flag is cleared before the start, so later frames do not start the routine again.
    void OnAfterFrame() override {
        if (wantEnd) { wantEnd = false; StartRoutine(IeEnd()); }
    }
};

// Sees routines from the outside: marks the frame from OnFrame and OnAfterFrame.
class Observer : public Component {
public:
    void OnFrame() override { HookLog::Lines().push_back("frame@" + std::to_string(Time::frameCount())); }
};

TEST_F(RoutineTest, StartsEagerlyUpToItsFirstWait) {
    auto& s = engine().CreateObject("o").AddComponent<Stepper>();
    s.StartRoutine(s.IeNext());
    EXPECT_THAT(HookLog::Lines(), ElementsAre("a@0"));
}

TEST_F(RoutineTest, NextFrameResumesAfterTheFramesUpdates) {
    SceneObject& o = engine().CreateObject("o");
    auto& s = o.AddComponent<Stepper>();
    o.AddComponent<Observer>();
    Run(1);
    HookLog::Clear();
    s.StartRoutine(s.IeNext());  // between frames 1 and 2
    Run(2);
    // The observer's mark comes before the routine's in frames 2 and 3, which shows that the
    // resume follows the OnFrame calls.
    EXPECT_THAT(HookLog::Lines(), ElementsAre("a@1", "frame@2", "b@2", "frame@3", "c@3"));
}

TEST_F(RoutineTest, EndOfFrameResumesInTheSameFrameAfterUpdates) {
    auto& s = engine().CreateObject("o").AddComponent<Stepper>();
    s.wantEnd = true;
    Run(1);
    EXPECT_THAT(HookLog::Lines(), ElementsAre("start@1", "end@1"));
}

TEST_F(RoutineTest, SecondsWaitForGameTimeAndZeroMeansNextFrame) {
    auto& s = engine().CreateObject("o").AddComponent<Stepper>();
    s.StartRoutine(s.IeSeconds(0.5f));
    Run(29);  // 0.483 s
    EXPECT_THAT(HookLog::Lines(), ElementsAre("s0@0"));
    // At 60 frames a second the half second is complete in frame 30. Two frames are run, and the
    // mark shows that the first of them did it.
    Run(2);
    EXPECT_THAT(HookLog::Lines(), ElementsAre("s0@0", "s1@30"));
    HookLog::Clear();
    // Frame 31 has already run, so a wait of zero still gives up the rest of the call and resumes
    // in frame 32.
    s.StartRoutine(s.IeSeconds(0));
    Run(1);
    EXPECT_THAT(HookLog::Lines(), ElementsAre("s0@31", "s1@32"));
}

TEST_F(RoutineTest, SecondsFollowTheTimeScale) {
    auto& s = engine().CreateObject("o").AddComponent<Stepper>();
    // At half speed 0.5 s of game time takes 60 frames. After 40 frames only 0.333 s has passed,
    // so the log still holds the first mark alone.
    Time::SetTimeScale(0.5f);
    s.StartRoutine(s.IeSeconds(0.5f));
    Run(40);
    EXPECT_EQ(HookLog::Lines().size(), 1u);
    Run(30);
    EXPECT_EQ(HookLog::Lines().back(), "s1@60");
}

TEST_F(RoutineTest, AwaitingAnotherRoutineWaitsUntilItHasEnded) {
    auto& s = engine().CreateObject("o").AddComponent<Stepper>();
    s.StartRoutine(s.IeParent());
    Run(3);
    // The child's two waits end in frame 2, and the parent goes on in that same frame without
    // losing another.
    EXPECT_THAT(HookLog::Lines(), ElementsAre("parent0@0", "child0@0", "child1@2", "parent1@2"));
    HookLog::Clear();
    s.StartRoutine(s.IeParentOfInstant());
    // A child that never waits does not suspend its parent, so both marks appear before
    // StartRoutine returns.
    EXPECT_THAT(HookLog::Lines(), ElementsAre("instant@3", "after-instant@3"));
}

TEST_F(RoutineTest, StopByHandleEndsItAndTheHandleReadsStopped) {
    auto& s = engine().CreateObject("o").AddComponent<Stepper>();
    RoutineHandle h = s.StartRoutine(s.IeForever());
    Run(2);
    EXPECT_TRUE(h.IsRunning());
    s.StopRoutine(h);
    EXPECT_FALSE(h.IsRunning());
    Run(3);
    EXPECT_THAT(HookLog::Lines(), ElementsAre("tick@0", "tick@1", "tick@2"));
}

TEST_F(RoutineTest, StoppingARoutineStopsTheChildItStartedAndAwaits) {
    auto& s = engine().CreateObject("o").AddComponent<Stepper>();
    RoutineHandle outer = s.StartRoutine(s.IeParent());
    Run(1);
    outer.Stop();
    Run(4);
    EXPECT_THAT(HookLog::Lines(), ElementsAre("parent0@0", "child0@0"));
    // An empty waiting list shows that the child's pending wait went away too, not just that it
    // stayed quiet.
    EXPECT_EQ(RoutineScheduler::WaitingCount(), 0u);
}

TEST_F(RoutineTest, StoppingAWaiterLeavesTheRoutineItAwaitsByHandleRunning) {
    auto& s = engine().CreateObject("o").AddComponent<Stepper>();
    RoutineHandle child = s.StartRoutine(s.IeChild());
    RoutineHandle waiter = s.StartRoutine(s.IeWaitsFor(child));
    // Only the waiter is stopped. The child was started separately, so it still reaches its second
    // mark in frame 2.
    waiter.Stop();
    Run(3);
    EXPECT_TRUE(!child.IsRunning());
    EXPECT_THAT(HookLog::Lines(), ElementsAre("child0@0", "waiter0@0", "child1@2"));
}

TEST_F(RoutineTest, AnExceptionStopsTheRoutineAndItsTextReachesTheLog) {
    auto& s = engine().CreateObject("o").AddComponent<Stepper>();
    RoutineHandle h = s.StartRoutine(s.IeThrows());
    // The throw comes in frame 1. Run returns normally, so the exception ends in the log and not
    // in the frame loop.
    Run(2);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(Log::Count(LogLevel::Error, "the wardrobe file has no slots"), 1);
}

TEST_F(RoutineTest, DisablingOrDestroyingTheOwnerStopsItsRoutines) {
    SceneObject& o = engine().CreateObject("o");
    auto& s = o.AddComponent<Stepper>();
    // Three ways to lose the owner are tried in turn: disabled component, inactive object,
    // destroyed object. Each time the handle reads stopped at once, before a frame has run, and
    // the three first ticks stay the only ones.
    RoutineHandle h = s.StartRoutine(s.IeForever());
    s.SetEnabled(false);
    EXPECT_FALSE(h.IsRunning());
    s.SetEnabled(true);
    h = s.StartRoutine(s.IeForever());
    o.SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    o.SetActive(true);
    h = s.StartRoutine(s.IeForever());
    Destroy(o);
    EXPECT_FALSE(h.IsRunning());
    Run(3);
    EXPECT_THAT(HookLog::Lines(), ElementsAre("tick@0", "tick@0", "tick@0"));
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnerEndsSafely) {
    auto& s = engine().CreateObject("o").AddComponent<Stepper>();
    RoutineHandle h = s.StartRoutine(s.IeStopsItsOwner());
    // The handle is already stopped when StartRoutine returns, because the routine ended itself
    // during its eager first part.
    EXPECT_FALSE(h.IsRunning());
    Run(2);
    EXPECT_THAT(HookLog::Lines(), ElementsAre("x@0"));
}

TEST_F(RoutineTest, StartingOnAnInactiveComponentLogsAndRunsNothing) {
    SceneObject& o = engine().CreateObject("o");
    auto& s = o.AddComponent<Stepper>();
    o.SetActive(false);
    // The caller still gets a handle it can ask, although no routine ran and an error line was
    // logged.
    RoutineHandle h = s.StartRoutine(s.IeForever());
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(HookLog::Lines().empty());
    EXPECT_EQ(Log::Count(LogLevel::Error, "could not start"), 1);
}

TEST_F(RoutineTest, InvokeRepeatingFiresAfterDelayThenEveryPeriodUntilCancelled) {
    auto& s = engine().CreateObject("o").AddComponent<Stepper>();
    int calls = 0;
    const int token = s.InvokeRepeating([&] { ++calls; }, 0.1f, 0.25f);
    // The calls fall due at 0.1 s and 0.35 s, which are frames 6 and 21. The next would come at
    // 0.6 s, well within the 60 frames run after the cancel.
    Run(6);   // 0.1 s
    EXPECT_EQ(calls, 1);
    Run(15);  // 0.35 s
    EXPECT_EQ(calls, 2);
    s.CancelInvoke(token);
    Run(60);
    EXPECT_EQ(calls, 2);
}

}  // namespace
