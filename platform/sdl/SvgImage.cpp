// SVG art rasterised to a PNG file, through the same loader the game draws its pictures with.
#include "platform/sdl/SdlPlatform.h"

#include "platform/FileReader.h"
#include "platform/SvgSize.h"

#include <SDL_image.h>

#include <algorithm>

namespace sdl {

// Turns one SVG file into a square, transparent PNG. The text is read and checked against limits
// first, then loaded at no more than the asked size, centred on a clear canvas and saved. A
// failure returns false with the reason in error, and each surface made is freed before the
// function ends.
bool RasteriseSvg(const std::string& svgPath, int size, const std::string& pngPath, std::string& error) {
    if (size <= 0 || size > 4096) return error = "bad icon size " + std::to_string(size), false;
    std::string svg, why;
    if (!files::ReadRegular(svgPath, files::kMaxPictureBytes, svg, why) || !SvgWithinLimits(svg, why))
        return error = "cannot read " + svgPath + ": " + why, false;
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return error = "cannot read " + svgPath + ": " + SDL_GetError(), false;
    SDL_Surface* art = IMG_LoadSizedSVG_RW(rw, size, size);
    SDL_RWclose(rw);
    if (!art) return error = "cannot rasterise " + svgPath + ": " + IMG_GetError(), false;
    // A square canvas, the art centred on it at its own proportions.
    SDL_Surface* square = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    bool saved = false;
    if (square) {
        SDL_FillRect(square, nullptr, SDL_MapRGBA(square->format, 0, 0, 0, 0));
        // Without blending, the art's colour and alpha are copied as they are; blending onto the
        // clear canvas would darken half-transparent edges.
        SDL_SetSurfaceBlendMode(art, SDL_BLENDMODE_NONE);
        // Art of 64x32 on a canvas of 64 lands at 0,16. The min keeps the offset from going
        // negative.
        SDL_Rect at{(size - std::min(art->w, size)) / 2, (size - std::min(art->h, size)) / 2, art->w, art->h};
        saved = SDL_BlitSurface(art, nullptr, square, &at) == 0 && IMG_SavePNG(square, pngPath.c_str()) == 0;
        if (!saved) error = "cannot save " + pngPath + ": " + IMG_GetError();
        SDL_FreeSurface(square);
    } else {
        error = std::string("out of memory: ") + SDL_GetError();
    }
    SDL_FreeSurface(art);
    return saved;
}

} // namespace sdl
