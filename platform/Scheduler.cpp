/*
 * Runs delayed calls and coroutine routines against the frame count and the game clock. Awaiting
 * in a routine records the wait in its promise and suspends; ResumeRoutines later compares that
 * record with the frame and time it is given. Running code may add or cancel entries while a step
 * walks the lists, so cancelling sets a flag and each step erases flagged entries at its end.
 */
#include "platform/Scheduler.h"

#include "platform/Engine.h"

#include <algorithm>
#include <cstdio>
#include <exception>

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown to sort it by type; swallowed here, it does not leave resume() and stop the
        // other routines.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine failed: ") + e.what());
    } catch (...) {
        Log::Error("routine failed");
    }
}

coro::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = Wait::Frame;
    waitFrame = Engine::Current() ? Engine::Current()->frameCount : 0;
    return {};
}

coro::suspend_always Routine::promise_type::await_transform(Seconds s) {
    wait = Wait::Time;
    wakeTime = (Engine::Current() ? Engine::Current()->time : 0) + s.seconds;
    return {};
}

void Scheduler::Invoke(Component* owner, std::function<void()> fn, float delay) {
    double now = Engine::Current() ? Engine::Current()->time : 0;
    calls_.push_back({owner, std::move(fn), now + delay, nextOrder_++});
}

void Scheduler::Start(Component* owner, Routine routine) {
    if (routine.Done()) return; // finished without waiting
    routines_.push_back({owner, routine.Release()});
}

void Scheduler::ResumeRoutines(uint64_t frame, double now) {
    // Routines started while resuming wait for a later frame, so only walk the ones present now.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        if (routines_[i].cancelled) continue;
        auto& p = routines_[i].handle.promise();
        // A frame wait begun in frame 10 ends at frame 11 at the earliest. The tolerance covers
        // rounding: ten steps of 0.1 add up to just under 1.0.
        bool due = (p.wait == Routine::promise_type::Wait::Frame && frame > p.waitFrame) ||
                   (p.wait == Routine::promise_type::Wait::Time && now >= p.wakeTime - 1e-9);
        if (!due) continue;
        // Copied, since the resumed routine may start another and reallocate routines_.
        Routine::Handle h = routines_[i].handle;
        h.resume();
        if (h.done()) routines_[i].cancelled = true;
    }
    for (auto& r : routines_)
        if (r.cancelled && r.handle) {
            r.handle.destroy();
            r.handle = {};
        }
    routines_.erase(
        std::remove_if(routines_.begin(), routines_.end(), [](const Running& r) { return !r.handle; }),
        routines_.end());
}

void Scheduler::RunDueCalls(double now) {
    // Calls that fall due are run in due order (ties: in the order they were made); a call made
    // by a running call waits for the next frame even when it is due already.
    uint64_t limit = nextOrder_;
    for (;;) {
        // Searched afresh each time, as the last call may have cancelled others. With now at 2,
        // calls due at 2.0, 1.5 and 1.5 run second, third, first.
        Call* next = nullptr;
        for (auto& c : calls_) {
            if (c.cancelled || c.order >= limit || c.due > now + 1e-9) continue;
            if (!next || c.due < next->due || (c.due == next->due && c.order < next->order)) next = &c;
        }
        if (!next) break;
        next->cancelled = true;
        // Moved out before running: fn may call Invoke, which can reallocate calls_ and leave next
        // dangling.
        auto fn = std::move(next->fn);
        fn();
    }
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled; }),
                 calls_.end());
}

void Scheduler::CancelOwner(const Component* owner) {
    for (auto& c : calls_)
        if (c.owner == owner) c.cancelled = true;
    for (auto& r : routines_) {
        if (r.owner == owner && r.handle && !r.cancelled) {
            r.cancelled = true;
        }
    }
}

void Scheduler::Clear() {
    calls_.clear();
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
}
