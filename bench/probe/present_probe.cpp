// A measuring shim, preloaded into a game's process (LD_PRELOAD) by the start-up benchmark: it
// notes the moment the first frame is presented, by whichever of the SDL 1.2 or SDL 2 calls the
// game presents with, writes it (steady-clock nanoseconds, the clock the benchmark reads) to the
// file named by PRESENT_PROBE_OUT, and ends the process there when PRESENT_PROBE_EXIT is set.
// It declares the calls itself and includes no SDL header: it only forwards them.
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {
std::atomic<bool> g_seen{false};

void Note() {
    if (g_seen.exchange(true)) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (const char* path = std::getenv("PRESENT_PROBE_OUT")) {
        if (std::FILE* f = std::fopen(path, "w")) {
            std::fprintf(f, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fclose(f);
        }
    }
    if (std::getenv("PRESENT_PROBE_EXIT")) _exit(0);
}

template <class Fn>
Fn Next(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}
} // namespace

extern "C" {
// SDL 2
void SDL_RenderPresent(void* renderer) {
    static auto next = Next<void (*)(void*)>("SDL_RenderPresent");
    next(renderer);
    Note();
}
int SDL_UpdateWindowSurface(void* window) {
    static auto next = Next<int (*)(void*)>("SDL_UpdateWindowSurface");
    int r = next(window);
    Note();
    return r;
}
void SDL_GL_SwapWindow(void* window) {
    static auto next = Next<void (*)(void*)>("SDL_GL_SwapWindow");
    next(window);
    Note();
}
// SDL 1.2
int SDL_Flip(void* screen) {
    static auto next = Next<int (*)(void*)>("SDL_Flip");
    int r = next(screen);
    Note();
    return r;
}
void SDL_UpdateRect(void* screen, int x, int y, unsigned w, unsigned h) {
    static auto next = Next<void (*)(void*, int, int, unsigned, unsigned)>("SDL_UpdateRect");
    next(screen, x, y, w, h);
    Note();
}
void SDL_UpdateRects(void* screen, int n, void* rects) {
    static auto next = Next<void (*)(void*, int, void*)>("SDL_UpdateRects");
    next(screen, n, rects);
    Note();
}
void SDL_GL_SwapBuffers() {
    static auto next = Next<void (*)()>("SDL_GL_SwapBuffers");
    next();
    Note();
}
}
