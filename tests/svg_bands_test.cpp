// A large picture is rasterised in bands over several frames: put together, the bands are the
// picture rasterised whole, with no seam where they meet.
#include "TestSupport.h"
#include "platform/FileReader.h"
#include "platform/SvgSize.h"
#include "platform/sdl/SvgBands.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string ReadArt(const std::string& name) {
    std::string svg, error;
    EXPECT_TRUE(
        files::ReadRegular(ShippedContent() + "/art/" + name + ".svg", files::kMaxPictureBytes, svg, error))
        << name << ": " << error;
    return svg;
}

// Single-precision rounding moves an edge that lies on one of the rasteriser's samples across it
// in one or the other: a few pixels along such an edge differ by a fifth of their colours' difference.
constexpr int kRounding = 2, kLargest = 24;
constexpr double kShareOff = 0.002;

// The largest difference of a colour channel between two RGBA surfaces' w x rows pixels (from row
// aTop of the first), and how many pixels differ by more than rounding.
struct Difference {
    int largest = 0;
    long pixels = 0;
};
Difference Compare(SDL_Surface* a, int aTop, SDL_Surface* b, int w, int rows) {
    Difference d;
    for (int y = 0; y < rows; ++y) {
        const Uint8* pa = static_cast<const Uint8*>(a->pixels) + static_cast<ptrdiff_t>(y + aTop) * a->pitch;
        const Uint8* pb = static_cast<const Uint8*>(b->pixels) + static_cast<ptrdiff_t>(y) * b->pitch;
        for (int x = 0; x < w * 4; x += 4) {
            int most = 0;
            // Colours as they blend: weighed by their opacity.
            for (int c = 0; c < 4; ++c) {
                int ka = c == 3 ? 255 : pa[x + 3], kb = c == 3 ? 255 : pb[x + 3];
                most = std::max(most, std::abs(pa[x + c] * ka - pb[x + c] * kb) / 255);
            }
            d.largest = std::max(d.largest, most);
            d.pixels += most > kRounding;
        }
    }
    return d;
}

TEST(SvgBands, PutTogetherTheyAreTheWholePicture) {
    struct Case {
        const char* picture;
        int w, h; // asked for
        int rows; // of each band (the last may be shorter)
    };
    const std::vector<Case> cases = {
        {"kitchen/donut_kitchen_bg", 2532, 1372, 100}, // the phone's kitchen, wider than tall asked
        {"kitchen/donut_kitchen_bg", 1000, 2000, 7},   // the height asked for unused
        {"menu/level_page_donut", 1234, 811, 64},
        {"menu/shop_donut", 333, 333, 1}, // bands of one row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        std::string svg = ReadArt(c.picture), error;
        double nw = 0, nh = 0;
        ASSERT_TRUE(ReadSvgBandable(svg, nw, nh, error)) << error;
        SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
        SDL_Surface* whole = IMG_LoadSizedSVG_RW(rw, c.w, c.h);
        SDL_RWclose(rw);
        ASSERT_NE(whole, nullptr);
        sdl::SvgLayout layout;
        ASSERT_TRUE(sdl::LayOutSvg(nw, nh, c.w, c.h, layout));
        EXPECT_EQ(layout.surfaceW, whole->w);
        EXPECT_EQ(layout.surfaceH, whole->h);
        Difference worst;
        for (int top = 0; top < layout.surfaceH; top += c.rows) {
            int rows = std::min(c.rows, layout.surfaceH - top);
            SDL_Surface* band = sdl::RasteriseSvgRows(svg, nw, layout, top, rows, error);
            ASSERT_NE(band, nullptr) << error;
            ASSERT_EQ(band->format->format, whole->format->format);
            Difference d = Compare(whole, top, band, layout.surfaceW, rows);
            worst.largest = std::max(worst.largest, d.largest);
            SDL_FreeSurface(band);
        }
        // No seam (a row missing, repeated or moved would differ by whole colours along it).
        EXPECT_LE(worst.largest, kLargest);
        EXPECT_LE(static_cast<double>(worst.pixels), kShareOff * whole->w * whole->h) << worst.pixels;
        SDL_FreeSurface(whole);
    }
}

} // namespace
