// Delayed calls and timed routines, owned by components and run on the main loop.
#pragma once

#include "platform/Routine.h"

#include <cstdint>
#include <functional>
#include <vector>

class Component;

class Scheduler {
public:
    // Runs fn once, `delay` seconds of game time from now (on the first frame the clock reaches it).
    void Invoke(Component* owner, std::function<void()> fn, float delay);
    // Takes over a started routine (it has already run up to its first wait).
    void Start(Component* owner, Routine routine);

    // Frame steps: resume routines whose wait is over, then run the delayed calls that are due.
    void ResumeRoutines(uint64_t frame, double now);
    void RunDueCalls(double now);

    // Drops everything a component owns (it is being destroyed).
    void CancelOwner(const Component* owner);
    void Clear();

    size_t pendingCalls() const { return calls_.size(); }
    size_t runningRoutines() const { return routines_.size(); }

private:
    struct Call {
        Component* owner;
        std::function<void()> fn;
        double due;
        uint64_t order;
        bool cancelled = false;
    };
    struct Running {
        Component* owner;
        Routine::Handle handle;
        bool cancelled = false;
    };
    std::vector<Call> calls_;
    std::vector<Running> routines_;
    uint64_t nextOrder_ = 0;
};
