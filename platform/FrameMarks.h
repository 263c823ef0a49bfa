// Where each frame begins and ends, told to a measuring tool preloaded into the process (the heap
// allocation counter of bench/probe) when one is there: it defines shortorder_frame_begins and
// shortorder_frame_ends, found once at the first mark. Without one a mark costs a test.
#pragma once

namespace frame_marks {
void Begin();
void End();
} // namespace frame_marks
