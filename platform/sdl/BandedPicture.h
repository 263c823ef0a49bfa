// A picture too large to rasterise within one frame, rasterised band by band over several frames
// into its texture (see SvgBands): the bands join up exactly, and the texture is whole once the
// last band is in. Until then the painter draws something else in its place.
#pragma once

#include "platform/sdl/PictureArt.h"
#include "platform/sdl/SvgBands.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace sdl {

class BandedPicture {
public:
    // A band has at least this many texels, so that a picture is done within a few dozen frames
    // however little time they have.
    static constexpr int kMinBandTexels = 1 << 16;

    explicit BandedPicture(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~BandedPicture();
    BandedPicture(const BandedPicture&) = delete;
    BandedPicture& operator=(const BandedPicture&) = delete;

    // Begins the picture `svg` (of natural size naturalW x naturalH, rounded up) as rasterised for
    // w x h, expecting a texel to take about `secondsPerTexel`; false with the reason when it cannot
    // be rasterised in bands (it is then rasterised whole).
    bool Begin(std::string svg, int w, int h, int naturalW, int naturalH, double secondsPerTexel,
               std::string& error);
    // Rasterises its next band, as many rows as take about `seconds` (at least kMinBandTexels); false with
    // the reason when that fails.
    bool Continue(double seconds, std::string& error);
    bool Done() const { return rowsDone_ >= height_; }
    int rowsDone() const { return rowsDone_; }

    int askedW() const { return askedW_; }
    int askedH() const { return askedH_; }
    int width() const { return width_; }
    int height() const { return height_; }
    size_t bytes() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4; }
    // The finished texture, from now on the caller's, and its fully opaque texels (see SolidScan).
    SDL_Texture* Take(SDL_Rect& solid);

    uint64_t lastUsed = 0; // the painter's frame that last wanted it

private:
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    std::string svg_; // kept for the bands to come
    double naturalW_ = 0, naturalH_ = 0;
    SvgLayout layout_;
    int askedW_ = 0, askedH_ = 0, width_ = 0, height_ = 0;
    int rowsDone_ = 0;
    double secondsPerRow_ = 0;   // a row's own rasterising, as the picture's texels are expected to take
    double overheadSeconds_ = 0; // what a band takes beyond its rows, learned from the bands so far
    int bandsDone_ = 0;
    SolidScan solid_;
};

} // namespace sdl
