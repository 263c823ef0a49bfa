// The calls of the C heap's allocation counter (bench/probe/malloc_counter.cpp), for a program
// that links it in rather than having it preloaded.
#pragma once

#include <cstdint>

extern "C" {
// Where a frame begins and ends: allocations in between are the frame's.
void shortorder_frame_begins();
void shortorder_frame_ends();
// Allocations of the main thread since the process started, frames or not.
uint64_t shortorder_main_thread_allocations();
}
