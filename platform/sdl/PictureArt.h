// What the painter makes of a rasterised picture before it becomes a texture, whether it was
// rasterised whole or in bands: the art's own size on the surface, the texel order the software
// renderer blends from fastest, and the texels that are fully opaque.
#pragma once

#include <SDL.h>

namespace sdl {

// The rasteriser keeps the art's proportions inside the size asked for, so the last row or column
// of a surfaceW x surfaceH surface may be only partly covered; drawn at the edge of the screen (a
// backdrop) that row shows as a dark line. The art's size leaves such a row or column out (the
// picture loses under a pixel of its art).
void ArtSize(int surfaceW, int surfaceH, int naturalW, int naturalH, int& w, int& h);

// Turns the rasteriser's byte order (ABGR) into the one the software renderer blends from on its
// fast path (ARGB, as its screens are), in place: a busy frame draws about 14 % faster. Returns the
// surface's pixel format now (unchanged when it was another).
Uint32 ToBlendOrder(SDL_Surface* surface);

// The texels of a w x h picture with alpha that are fully opaque, as one rectangle: the whole
// picture, or all but its outermost texels (the rasteriser may leave a backdrop's last column
// partly covered), or nothing. Fed its rows in order, a band at a time.
class SolidScan {
public:
    // Rows `first` to `first + s->h` of the picture, from the surface's first w texels.
    void Rows(SDL_Surface* s, int first, int w, int h);
    SDL_Rect Result(int w, int h) const;

private:
    bool insideSeeThrough_ = false, rimSeeThrough_ = false;
};

} // namespace sdl
