/*
 * Checks with concepts that game code cannot call certain engine internals.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Engine.h"
#include "platform/routine/Routine.h"

using namespace dressup;

namespace {

// What a game file can reach through the engine's public headers.
template <class E> concept CanActivate = requires(E& e, Component& c) { e.ActivateComponent(c); };
template <class E> concept CanDeactivate = requires(E& e, Component& c) { e.DeactivateComponent(c); };
// A probe also answers false when the arguments do not fit, so these calls must follow the real
// signatures.
template <class E> concept CanAddInvoke = requires(E& e, Component& c) {
    e.AddInvoke(c, std::function<void()>{}, 0.0f, 0.0f);
};
template <class E> concept CanCancelByToken = requires(E& e) { e.CancelInvoke(1); };
template <class H> concept CanReadState = requires(const H& h) { h.state(); };
// The type is a template parameter because a call that does not compile then yields false instead
// of stopping the build.
template <class E> concept CanReset = requires { E::Reset(); };

TEST(PublicApi, EngineInternalsAreNotCallableFromGameCode) {
    EXPECT_FALSE(CanActivate<Engine>);
    EXPECT_FALSE(CanDeactivate<Engine>);
    EXPECT_FALSE(CanAddInvoke<Engine>);
    EXPECT_FALSE(CanCancelByToken<Engine>);
    EXPECT_FALSE(CanReadState<RoutineHandle>);
    EXPECT_TRUE(CanReset<Engine>) << "the probe itself must be able to say yes";
}

}  // namespace
