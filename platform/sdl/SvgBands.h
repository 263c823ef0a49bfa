// A picture rasterised in horizontal bands: each band is the same pixels as those rows of the
// whole picture, so that a large picture can be rasterised over several frames and put together
// in its texture with no seam.
#pragma once

#include <SDL.h>

#include <string>

namespace sdl {

// How the SVG loader lays out a picture of natural size naturalW x naturalH asked for at w x h:
// its art at one scale (keeping its proportions) on a surface of surfaceW x surfaceH.
struct SvgLayout {
    float scale = 0;
    int surfaceW = 0, surfaceH = 0;
};
bool LayOutSvg(double naturalW, double naturalH, int w, int h, SvgLayout& layout);

// The rows from `top` to `top + rows` of the picture `svg` (of natural size naturalW x naturalH, see
// ReadSvgBandable) as laid out: a surface `rows` high and at least `layout.surfaceW` wide, in the
// loader's pixel format. Nullptr with the reason when it cannot be made.
SDL_Surface* RasteriseSvgRows(const std::string& svg, double naturalW, const SvgLayout& layout, int top,
                              int rows, std::string& error);

} // namespace sdl
