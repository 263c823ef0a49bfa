// Renders the game's icon SVG as a square PNG of one size, for the desktop's icon theme:
//   render_icon ICON.svg SIZE OUT.png
#include "platform/sdl/SdlPlatform.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: render_icon ICON.svg SIZE OUT.png\n");
        return 2;
    }
    std::string error;
    if (!sdl::RasteriseSvg(argv[1], std::atoi(argv[2]), argv[3], error)) {
        std::fprintf(stderr, "render_icon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
