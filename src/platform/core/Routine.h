#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace kestrova {

// A waiting routine: a member function of a component that returns Routine and suspends with
// `co_await WaitSeconds{s}` (game time) or `co_await WaitFrame{}`. Started through
// RoutineRunner; it ends with its component, when its object is hidden, or when stopped.
class Routine {
public:
    enum class Wait { kNone, kSeconds, kFrame };

    struct promise_type {
        Wait wait = Wait::kNone;
        float seconds = 0;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // Suspended until the runner owns it, so it first runs inside Start.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // Game code throws nothing; an escaping exception is a programming error.
        void unhandled_exception() { std::terminate(); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    // Runs to the next suspension; returns what it now waits for.
    void Resume() {
        if (!Done()) {
            handle_.promise().wait = Wait::kNone;
            handle_.resume();
        }
    }
    Wait Waiting() const { return handle_ ? handle_.promise().wait : Wait::kNone; }
    float WaitSecondsValue() const { return handle_ ? handle_.promise().seconds : 0; }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }

    std::coroutine_handle<promise_type> handle_;
};

// co_await WaitSeconds{2.0f}: resume once 2 seconds of game time have passed.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
        h.promise().wait = Routine::Wait::kSeconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

// co_await WaitFrame{}: resume in the next frame.
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
        h.promise().wait = Routine::Wait::kFrame;
    }
    void await_resume() const noexcept {}
};

}  // namespace kestrova
