#include "platform/sdl/SvgBands.h"

#include "platform/SvgSize.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace sdl {

namespace {
constexpr int kMarginRows = 2;
} // namespace

bool LayOutSvg(double naturalW, double naturalH, int w, int h, SvgLayout& layout) {
    // In single precision, as the loader computes it.
    const float nw = static_cast<float>(naturalW), nh = static_cast<float>(naturalH);
    if (!(nw > 0) || !(nh > 0) || w <= 0 || h <= 0) return false;
    layout.scale = std::min(static_cast<float>(w) / nw, static_cast<float>(h) / nh);
    layout.surfaceW = static_cast<int>(std::ceil(nw * layout.scale));
    layout.surfaceH = static_cast<int>(std::ceil(nh * layout.scale));
    return layout.surfaceW > 0 && layout.surfaceH > 0;
}

SDL_Surface* RasteriseSvgRows(const std::string& svg, double naturalW, const SvgLayout& layout, int top,
                              int rows, std::string& error) {
    if (rows <= 0 || top < 0 || top + rows > layout.surfaceH) return error = "no such rows", nullptr;
    // The band's own picture is rows / scale of the natural height: asked for at that many rows
    // and wider than the whole, its height sets its scale, the whole's. It starts a few rows early:
    // the rasteriser's first rows see the edges that come from above them otherwise than the
    // whole's do, and are left out.
    const double scale = layout.scale;
    const int margin = std::min(top, kMarginRows);
    const int made = margin + rows;
    std::string band;
    if (!SvgBand(svg, (top - margin) / scale, made / scale, band, error)) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(band.data(), static_cast<int>(band.size()));
    if (!rw) return error = SDL_GetError(), nullptr;
    const int askW = static_cast<int>(std::ceil(naturalW * scale)) + 2;
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, askW, made);
    SDL_RWclose(rw);
    if (!surface) return error = IMG_GetError(), nullptr;
    if (surface->w < layout.surfaceW || surface->h < made) {
        error = "the band came out " + std::to_string(surface->w) + "x" + std::to_string(surface->h);
        SDL_FreeSurface(surface);
        return nullptr;
    }
    if (margin > 0) {
        // The rows asked for move up over the margin's.
        Uint8* pixels = static_cast<Uint8*>(surface->pixels);
        SDL_memmove(pixels, pixels + static_cast<ptrdiff_t>(margin) * surface->pitch,
                    static_cast<size_t>(rows) * static_cast<size_t>(surface->pitch));
    }
    surface->h = rows; // the rows below, if any, are not the band's
    return surface;
}

} // namespace sdl
