/*
 * Replaces the global operator new and delete, so that allocations made through them are counted
 * in one atomic total. The new operators go through Allocate or AllocateAligned, which raise the
 * total and then call Trace. Trace stores the call stack only while the calling thread has a
 * TracedSpan switched on and the environment variable named a trace file at start-up. The stored
 * stacks are written out when the program exits.
 */
#include "bench/AllocationCounter.h"
#include "bench/StackLines.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <execinfo.h>
#include <new>

namespace {
std::atomic<uint64_t> g_allocations{0};

// The traced stacks: a fixed block taken once, so that tracing itself allocates nothing.
constexpr int kFrames = 24;
constexpr size_t kMaxStacks = 200000;
struct Stack {
    int depth;
    void* frames[kFrames];
};
Stack* g_stacks = nullptr;
size_t g_stackCount = 0;
const char* g_traceFile = nullptr;
thread_local int t_spans = 0;
// Set while backtrace runs, so that an allocation made inside it is counted but does not enter
// Trace again.
thread_local bool t_inTrace = false;

void WriteTraces() {
    if (!g_traceFile || !g_stacks) return;
    WriteStackLines(g_traceFile, g_stacks, g_stackCount);
}

// Resolves the trace settings before main (and warms backtrace, whose first call loads a library).
struct TraceSetup {
    TraceSetup() {
        g_traceFile = std::getenv("SHORTORDER_ALLOCATION_TRACE");
        if (!g_traceFile) return;
        // calloc does not pass through the operators below, so this block is not counted; if it
        // fails, g_stacks stays null and nothing is traced.
        g_stacks = static_cast<Stack*>(std::calloc(kMaxStacks, sizeof(Stack)));
        void* warm[2];
        backtrace(warm, 2);
        std::atexit(WriteTraces);
    }
} g_traceSetup;

void Trace() {
    // Once kMaxStacks stacks are stored, later ones are dropped while the counting goes on.
    if (!g_stacks || t_spans == 0 || t_inTrace || g_stackCount >= kMaxStacks) return;
    t_inTrace = true;
    Stack& s = g_stacks[g_stackCount++];
    s.depth = backtrace(s.frames, kFrames);
    t_inTrace = false;
}

void* Allocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
    // malloc(0) may return null, which would be taken for a failure here.
    if (size == 0) size = 1;
    if (void* p = std::malloc(size)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
    std::size_t a = static_cast<std::size_t>(align);
    // Rounds up to a multiple of the alignment, as aligned_alloc may require: size 100 at
    // alignment 64 gives 163 / 64 * 64 = 128.
    std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded == 0 ? a : rounded)) return p;
    throw std::bad_alloc();
}
} // namespace

namespace bench {
uint64_t Allocations() { return g_allocations.load(std::memory_order_relaxed); }
// Spans nest: a thread records until its outermost switched-on span ends.
TracedSpan::TracedSpan(bool on) : on_(on) { t_spans += on_ ? 1 : 0; }
TracedSpan::~TracedSpan() { t_spans -= on_ ? 1 : 0; }
} // namespace bench

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
// free takes blocks from both malloc and aligned_alloc, so the forms below can ignore size and
// alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
