// Counts the heap allocations of the benchmark process: the global operator new is replaced in
// the benchmark binary, so every allocation of the game's code (and the standard library's) is seen.
//
// To find where they come from, run the benchmark with SHORTORDER_ALLOCATION_TRACE=FILE: the
// stacks of the allocations counted inside a `TracedSpan` are written to FILE at exit, and
// `python3 bench/allocation_stacks.py FILE` names their functions and counts the same stacks.
#pragma once

#include <cstdint>

namespace bench {
// Allocations made since the process started (all threads).
uint64_t Allocations();

// While one lives (on this thread), allocations are traced when SHORTORDER_ALLOCATION_TRACE is set
// (and `on` is true).
class TracedSpan {
public:
    explicit TracedSpan(bool on = true);
    ~TracedSpan();
    TracedSpan(const TracedSpan&) = delete;
    TracedSpan& operator=(const TracedSpan&) = delete;

private:
    bool on_;
};
} // namespace bench
