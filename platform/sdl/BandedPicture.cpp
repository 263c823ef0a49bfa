#include "platform/sdl/BandedPicture.h"

#include "platform/SvgSize.h"

#include <algorithm>
#include <utility>

namespace sdl {

BandedPicture::~BandedPicture() {
    if (texture_) SDL_DestroyTexture(texture_);
}

bool BandedPicture::Begin(std::string svg, int w, int h, int naturalW, int naturalH, double secondsPerTexel,
                          std::string& error) {
    if (!ReadSvgBandable(svg, naturalW_, naturalH_, error)) return false;
    if (!LayOutSvg(naturalW_, naturalH_, w, h, layout_)) return error = "it has no area", false;
    ArtSize(layout_.surfaceW, layout_.surfaceH, naturalW, naturalH, width_, height_);
    texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width_, height_);
    if (!texture_) return error = SDL_GetError(), false;
    // Blended unless a copy shows only its solid texels (a backdrop), as a picture rasterised whole.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    svg_ = std::move(svg);
    askedW_ = w, askedH_ = h;
    secondsPerRow_ = secondsPerTexel * layout_.surfaceW;
    return true;
}

bool BandedPicture::Continue(double seconds, std::string& error) {
    if (Done()) return true;
    // Each band reads the whole picture again before it rasterises its rows: that share of its
    // time, learned from the bands so far, is paid once a band. A band gets what is left of the
    // time for its rows, and at least as many rows as that share is worth (so that reading never
    // takes the larger part of a band), and at least kMinBandTexels.
    const double rowSeconds = std::max(secondsPerRow_, 1e-9);
    int rows = static_cast<int>(std::max(seconds - overheadSeconds_, overheadSeconds_) / rowSeconds);
    // (At most a quarter of the picture, however much reading it costs.)
    rows = std::min(rows, std::max(1, height_ / 4));
    rows = std::min(std::max(rows, std::max(1, kMinBandTexels / width_)), height_ - rowsDone_);
    const uint64_t started = SDL_GetPerformanceCounter();
    SDL_Surface* band = RasteriseSvgRows(svg_, naturalW_, layout_, rowsDone_, rows, error);
    if (!band) return false;
    if (ToBlendOrder(band) != SDL_PIXELFORMAT_ARGB8888) {
        SDL_FreeSurface(band);
        return error = "the rasteriser's pixels are in another order", false;
    }
    solid_.Rows(band, rowsDone_, width_, height_);
    const SDL_Rect rect{0, rowsDone_, width_, rows};
    const bool updated = SDL_UpdateTexture(texture_, &rect, band->pixels, band->pitch) == 0;
    SDL_FreeSurface(band);
    if (!updated) return error = SDL_GetError(), false;
    rowsDone_ += rows;
    const double took = static_cast<double>(SDL_GetPerformanceCounter() - started) /
                        static_cast<double>(SDL_GetPerformanceFrequency());
    // The least seen so far: a band held up by something else says nothing of the picture.
    const double overhead = std::max(0.0, took - rows * secondsPerRow_);
    overheadSeconds_ = bandsDone_++ == 0 ? overhead : std::min(overheadSeconds_, overhead);
    if (Done()) svg_ = std::string(); // its text is no longer needed
    return true;
}

SDL_Texture* BandedPicture::Take(SDL_Rect& solid) {
    solid = solid_.Result(width_, height_);
    SDL_Texture* t = texture_;
    texture_ = nullptr;
    return t;
}

} // namespace sdl
