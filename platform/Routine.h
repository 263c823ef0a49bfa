// Timed routines: operations that run in steps separated by waits.
//
//     Routine PauseGame() { co_await NextFrame{}; ...; co_await Seconds{0.1f}; ... }
//
// A routine runs at once up to its first wait when it is started; the scheduler resumes it on a
// later frame. It belongs to the component that started it and dies with it.
#pragma once

#include "platform/Coro.h"

#include <cstdint>
#include <utility>

struct NextFrame {};
struct Seconds {
    float seconds;
};

class Routine {
public:
    struct promise_type {
        enum class Wait { None, Frame, Time };
        Wait wait = Wait::None;
        uint64_t waitFrame = 0; // resume on a frame after this one
        double wakeTime = 0;    // resume once the game clock reaches this

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_never initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        coro::suspend_always await_transform(NextFrame);
        coro::suspend_always await_transform(Seconds s);
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Done() const { return !handle_ || handle_.done(); }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};
