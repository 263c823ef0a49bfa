// Counts the C heap allocations (malloc, calloc, realloc and the aligned ones) of every library on
// the main thread of a process, frame by frame. Preloaded into the game (LD_PRELOAD, see
// bench/count_allocations.sh), or linked into a test, where it replaces the C library's
// allocator for the whole process all the same.
//
// The game marks where each frame begins and ends (platform/FrameMarks.h) by calling
// shortorder_frame_begins and shortorder_frame_ends when they are defined; allocations between
// the two are the frame's. At exit a summary of the frames after the first
// SHORTORDER_MALLOC_SKIP_FRAMES is written to standard error, or to the file named by
// SHORTORDER_MALLOC_COUNT_OUT:
//
//   malloc counter: frames 1560 (after 2052), allocations 0, per frame 0.000, frames with none
//   1560, most in a frame 0, malloc 0 calloc 0 realloc 0 aligned 0
//
// With SHORTORDER_MALLOC_TRACE=FILE the stack of every allocation counted in those frames is
// written to FILE at exit, one line of file+offset frames each, which
// `python3 bench/allocation_stacks.py FILE` resolves and groups by caller.
//
// Nothing here allocates from the heap: the counts and stacks live in blocks mapped once.
#include "bench/StackLines.h"
#include "bench/probe/MallocCounter.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
}

namespace {

enum Kind { kMalloc, kCalloc, kRealloc, kAligned, kKinds };

constexpr size_t kMaxFrames = size_t{1} << 20; // over four hours at 60 frames a second
constexpr int kStackDepth = 28;
constexpr size_t kMaxStacks = 100000;

struct Stack {
    int depth;
    void* frames[kStackDepth];
};

// The main thread is the one whose id is the process's. Worked out once per thread.
__attribute__((tls_model("initial-exec"))) thread_local int t_main = -1;
__attribute__((tls_model("initial-exec"))) thread_local bool t_tracing = false;

std::atomic<uint64_t> g_total{0}; // main thread, all the time
uint64_t g_byKind[kKinds] = {};   // main thread, in counted frames
bool g_inFrame = false;
uint64_t g_frames = 0;     // frames ended
uint64_t g_skipFrames = 0; // frames not counted at the start
uint32_t* g_perFrame = nullptr;
uint32_t g_current = 0; // allocations of the frame under way
Stack* g_stacks = nullptr;
size_t g_stackCount = 0;
const char* g_traceFile = nullptr;
const char* g_outFile = nullptr;
bool g_ready = false;

bool OnMainThread() {
    if (t_main < 0) t_main = syscall(SYS_gettid) == getpid() ? 1 : 0;
    return t_main == 1;
}

void* Map(size_t bytes) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

void Count(Kind kind) {
    if (!OnMainThread()) return;
    g_total.fetch_add(1, std::memory_order_relaxed);
    if (!g_ready || !g_inFrame || g_frames < g_skipFrames) return;
    ++g_byKind[kind];
    ++g_current;
    if (g_stacks && !t_tracing && g_stackCount < kMaxStacks) {
        t_tracing = true;
        Stack& s = g_stacks[g_stackCount++];
        s.depth = backtrace(s.frames, kStackDepth);
        t_tracing = false;
    }
}

void WriteStacks() { WriteStackLines(g_traceFile, g_stacks, g_stackCount); }

void WriteSummary() {
    uint64_t counted = g_frames > g_skipFrames ? g_frames - g_skipFrames : 0;
    if (counted > kMaxFrames) counted = kMaxFrames;
    uint64_t total = 0, none = 0, most = 0;
    for (uint64_t i = 0; i < counted; ++i) {
        uint32_t n = g_perFrame[(g_skipFrames + i) % kMaxFrames];
        total += n;
        none += n == 0 ? 1 : 0;
        most = n > most ? n : most;
    }
    std::FILE* f = g_outFile ? std::fopen(g_outFile, "w") : stderr;
    if (!f) return;
    std::fprintf(f,
                 "malloc counter: frames %llu (after %llu), allocations %llu, per frame %.3f, frames "
                 "with none %llu, most in a frame %llu, malloc %llu calloc %llu realloc %llu aligned %llu\n",
                 static_cast<unsigned long long>(counted), static_cast<unsigned long long>(g_skipFrames),
                 static_cast<unsigned long long>(total),
                 counted ? static_cast<double>(total) / static_cast<double>(counted) : 0.0,
                 static_cast<unsigned long long>(none), static_cast<unsigned long long>(most),
                 static_cast<unsigned long long>(g_byKind[kMalloc]),
                 static_cast<unsigned long long>(g_byKind[kCalloc]),
                 static_cast<unsigned long long>(g_byKind[kRealloc]),
                 static_cast<unsigned long long>(g_byKind[kAligned]));
    if (f != stderr) std::fclose(f);
}

__attribute__((constructor)) void Setup() {
    g_perFrame = static_cast<uint32_t*>(Map(kMaxFrames * sizeof(uint32_t)));
    if (const char* skip = std::getenv("SHORTORDER_MALLOC_SKIP_FRAMES"))
        g_skipFrames = std::strtoull(skip, nullptr, 10);
    g_outFile = std::getenv("SHORTORDER_MALLOC_COUNT_OUT");
    g_traceFile = std::getenv("SHORTORDER_MALLOC_TRACE");
    if (g_traceFile) {
        g_stacks = static_cast<Stack*>(Map(kMaxStacks * sizeof(Stack)));
        void* warm[2];
        backtrace(warm, 2); // its first call loads the unwinder, which allocates
    }
    g_ready = g_perFrame != nullptr;
}

__attribute__((destructor)) void Finish() {
    if (!g_ready) return;
    g_ready = false; // what the report itself allocates is not counted
    // Preloaded, or asked for; a program that links the counter in reads it itself.
    if (g_outFile || std::getenv("LD_PRELOAD") || std::getenv("SHORTORDER_MALLOC_SKIP_FRAMES"))
        WriteSummary();
    if (g_stacks && g_traceFile) WriteStacks();
}

} // namespace

extern "C" {

void shortorder_frame_begins() {
    if (!OnMainThread()) return;
    g_inFrame = true;
    g_current = 0;
}

void shortorder_frame_ends() {
    if (!OnMainThread() || !g_inFrame) return;
    g_inFrame = false;
    if (g_ready && g_frames >= g_skipFrames) g_perFrame[g_frames % kMaxFrames] = g_current;
    ++g_frames;
}

uint64_t shortorder_main_thread_allocations() { return g_total.load(std::memory_order_relaxed); }

void* malloc(size_t size) {
    Count(kMalloc);
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
    Count(kCalloc);
    return __libc_calloc(count, size);
}

void* realloc(void* p, size_t size) {
    Count(kRealloc);
    return __libc_realloc(p, size);
}

void* memalign(size_t alignment, size_t size) {
    Count(kAligned);
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
    Count(kAligned);
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    Count(kAligned);
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}

void* valloc(size_t size) {
    Count(kAligned);
    return __libc_memalign(static_cast<size_t>(sysconf(_SC_PAGESIZE)), size);
}

} // extern "C"
