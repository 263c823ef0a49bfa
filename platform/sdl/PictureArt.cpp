/*
 * Works out three things about a rasterised picture: how much of the surface its art covers, the
 * byte order its texels end up in, and which rectangle of it is opaque. The scan keeps its
 * findings in two flags across bands, so every band must go through Rows before Result is read.
 */
#include "platform/sdl/PictureArt.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace sdl {

void ArtSize(int surfaceW, int surfaceH, int naturalW, int naturalH, int& w, int& h) {
    // The tighter side sets the scale: 16 x 9 art on a 100 x 57 surface gets 6.25, so 100 x 56.
    // The added 0.05 keeps a product just under a whole number from losing a row.
    float fit = std::min(static_cast<float>(surfaceW) / static_cast<float>(naturalW),
                         static_cast<float>(surfaceH) / static_cast<float>(naturalH));
    w = std::clamp(static_cast<int>(std::floor(static_cast<float>(naturalW) * fit + 0.05f)), 1, surfaceW);
    h = std::clamp(static_cast<int>(std::floor(static_cast<float>(naturalH) * fit + 0.05f)), 1, surfaceH);
}

Uint32 ToBlendOrder(SDL_Surface* surface) {
    Uint32 format = surface->format->format;
    // The surface's own format field is not changed by the swap, so callers must go by the
    // returned value.
    if (SDL_BYTEORDER != SDL_LIL_ENDIAN || format != SDL_PIXELFORMAT_ABGR8888 ||
        SDL_LockSurface(surface) != 0)
        return format;
    for (int y = 0; y < surface->h; ++y) { // red and blue trade places: bytes 0 and 2 of a texel
        Uint8* texel = static_cast<Uint8*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < surface->w; ++x, texel += 4) std::swap(texel[0], texel[2]);
    }
    SDL_UnlockSurface(surface);
    return SDL_PIXELFORMAT_ARGB8888;
}

void SolidScan::Rows(SDL_Surface* s, int first, int w, int h) {
    if (insideSeeThrough_) return;
    if (!s->format->Amask || s->format->BytesPerPixel != 4 || SDL_LockSurface(s) != 0) {
        insideSeeThrough_ = true; // nothing known to be solid
        return;
    }
    const Uint32 mask = s->format->Amask;
    for (int y = 0; y < s->h && !insideSeeThrough_; ++y) {
        const Uint32* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        // Counted in the whole picture, not the band: with h 100 and first 64, y 35 is the last
        // row.
        bool rimRow = first + y == 0 || first + y == h - 1;
        for (int x = 0; x < w; ++x)
            if ((row[x] & mask) != mask) {
                if (!rimRow && x != 0 && x != w - 1) { // inside: nothing is solid
                    insideSeeThrough_ = true;
                    break;
                }
                rimSeeThrough_ = true;
            }
    }
    SDL_UnlockSurface(s);
}

SDL_Rect SolidScan::Result(int w, int h) const {
    if (insideSeeThrough_) return {};
    if (!rimSeeThrough_) return {0, 0, w, h};
    return w > 2 && h > 2 ? SDL_Rect{1, 1, w - 2, h - 2} : SDL_Rect{};
}

} // namespace sdl
