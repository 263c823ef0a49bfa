// Whether this build can start threads. A browser build without them (WebAssembly without shared
// memory) runs its bindings' background work on the main loop or at once instead.
#pragma once

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif
