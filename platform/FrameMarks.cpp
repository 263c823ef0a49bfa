/*
 * Calls a hook at each edge of a frame if the process has one.
 */
#include "platform/FrameMarks.h"

#if !defined(__EMSCRIPTEN__) && !defined(_WIN32)
#include <dlfcn.h>
#endif

namespace frame_marks {
namespace {
using Mark = void (*)();

struct Marks {
    Mark begin = nullptr;
    Mark end = nullptr;
    Marks() {
#if !defined(__EMSCRIPTEN__) && !defined(_WIN32)
        begin = reinterpret_cast<Mark>(dlsym(RTLD_DEFAULT, "shortorder_frame_begins"));
        end = reinterpret_cast<Mark>(dlsym(RTLD_DEFAULT, "shortorder_frame_ends"));
#endif
    }
};

// The static is built on the first call, so the lookup runs once; a hook not found stays null and
// is skipped.
const Marks& Found() {
    static const Marks marks;
    return marks;
}
} // namespace

void Begin() {
    if (Mark m = Found().begin) m();
}

void End() {
    if (Mark m = Found().end) m();
}
} // namespace frame_marks
