// Routines: C++20 coroutines that wait on game time, real time or the next frame, resumed by the scene.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

using RoutineId = uint64_t;

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { NextFrame, GameTime, RealTime };
    Kind kind = Kind::NextFrame;
    double seconds = 0;  // requested wait; the scheduler turns it into a deadline on the chosen clock
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        bool waitPending = false;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Destroy(); }

    // Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Destroy() {
        if (handle_) {
            handle_.destroy();
        }
    }
    Handle handle_;
};

namespace detail {
template <RoutineWait::Kind kind>
struct WaitAwaiter {
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept {
        handle.promise().wait = {kind, seconds};
        handle.promise().waitPending = true;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// co_await Seconds{0.5f}: resumes once 0.5 s of game time have passed.
struct Seconds {
    float seconds;
    auto operator co_await() const noexcept {
        return detail::WaitAwaiter<RoutineWait::Kind::GameTime>{seconds};
    }
};
// co_await RealSeconds{5}: resumes once 5 s of real (unscaled) time have passed, even at time scale 0.
struct RealSeconds {
    float seconds;
    auto operator co_await() const noexcept {
        return detail::WaitAwaiter<RoutineWait::Kind::RealTime>{seconds};
    }
};
// co_await NextFrame{}: resumes in the next frame.
struct NextFrame {
    auto operator co_await() const noexcept { return detail::WaitAwaiter<RoutineWait::Kind::NextFrame>{0}; }
};

}  // namespace engine
