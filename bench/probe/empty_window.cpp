// An empty window for the memory benchmark: shows what any SDL window with a renderer costs here.
//   shortorder_empty_window [SECONDS]
#include "platform/sdl/SdlPlatform.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
    std::string error;
    if (!sdl::RunEmptyWindow(1280, 720, seconds, error)) {
        std::fprintf(stderr, "empty window: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
