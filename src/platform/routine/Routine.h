// Frame routines: C++20 coroutines that run across frames.
//
//   Routine IeBlink() { while (true) { Toggle(); co_await Seconds{0.2f}; } }
//   RoutineHandle h = StartRoutine(IeBlink());   // runs at once up to the first wait
//
// Waits: co_await NextFrame{}; co_await EndOfFrame{}; co_await Seconds{s} (0 s = next frame);
// co_await IeOther() (starts it on the same owner and waits until it has ended; stopping the
// outer routine stops it too); co_await handle (waits for a routine already started, which
// stopping the waiter leaves running).
// A routine never outlives its owner component: disabling or destroying the owner stops it, so
// it may use `this` freely, but it must not keep references to locals of its caller.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace dressup::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace dressup::co
#else
#include <experimental/coroutine>
namespace dressup::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace dressup::co
#endif

#include <cstdint>
#include <memory>
#include <vector>

namespace dressup {

class Component;
class Routine;

struct RoutineState;

// A handle that can stop a started routine; it never keeps the routine alive.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    // True while the routine has neither ended nor been stopped.
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    void Stop();

private:
    friend std::shared_ptr<RoutineState> StateOf(const RoutineHandle& h);
    std::weak_ptr<RoutineState> state_;
};

struct NextFrame {};
struct EndOfFrame {};
struct Seconds {
    float seconds = 0;
};

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // Waits.
        struct WaitAwaiter {
            int kind;
            float seconds;
            bool await_ready() const noexcept { return false; }
            void await_suspend(co::coroutine_handle<promise_type> h);
            void await_resume() const noexcept {}
        };
        WaitAwaiter await_transform(NextFrame) { return {0, 0}; }
        WaitAwaiter await_transform(EndOfFrame) { return {1, 0}; }
        WaitAwaiter await_transform(Seconds s) { return {s.seconds > 0 ? 2 : 0, s.seconds}; }

        struct ChildAwaiter {
            std::shared_ptr<RoutineState> child;
            bool owned = false;  // started by this wait (co_await IeOther()): stops with the waiter
            bool await_ready() const noexcept;
            bool await_suspend(co::coroutine_handle<promise_type> h);
            void await_resume() const noexcept {}
        };
        ChildAwaiter await_transform(Routine child);
        ChildAwaiter await_transform(RoutineHandle handle);
    };

    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

private:
    friend struct RoutineState;
    friend class Component;
    explicit Routine(co::coroutine_handle<promise_type> h) : handle_(h) {}
    co::coroutine_handle<promise_type> handle_;
};

}  // namespace dressup
