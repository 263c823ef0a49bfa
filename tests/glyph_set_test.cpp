// Texts of digits and marks laid out from kept glyphs: the very pixels of the font library's own
// rendering of the line, or a refusal that sends the text the library's way.
#include "TestSupport.h"
#include "platform/sdl/GlyphSet.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct OpenFont {
    TTF_Font* font = nullptr;
    OpenFont(bool bold, int px, int outline) {
        const std::string file =
            ShippedContent() + (bold ? "/fonts/DejaVuSans-Bold.ttf" : "/fonts/DejaVuSans.ttf");
        font = TTF_OpenFont(file.c_str(), px);
        if (font && outline > 0) TTF_SetFontOutline(font, outline);
    }
    ~OpenFont() {
        if (font) TTF_CloseFont(font);
    }
};

// The line's width as the library renders it unwrapped (0: it cannot).
int LibraryWidth(TTF_Font* font, const std::string& text) {
    TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_LEFT);
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    const int w = s ? s->w : 0;
    if (s) SDL_FreeSurface(s);
    return w;
}

// Where the glyphs' layout and the library's rendering first differ ("" when they do not).
std::string Difference(sdl::GlyphSet& glyphs, TTF_Font* font, const std::string& text, int wrap, int align) {
    std::vector<uint32_t> mine;
    int w = 0, h = 0;
    if (!glyphs.Compose(font, text, wrap, align, mine, w, h)) return "not laid out";
    TTF_SetFontWrappedAlign(font, align);
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                    static_cast<Uint32>(wrap));
    if (!s) return std::string("the library fails: ") + TTF_GetError();
    std::string difference;
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) difference = "another pixel format";
    if (difference.empty() && (s->w != w || s->h != h))
        difference = std::to_string(w) + "x" + std::to_string(h) + " instead of " + std::to_string(s->w) +
                     "x" + std::to_string(s->h);
    for (int y = 0; difference.empty() && y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                            static_cast<ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < w; ++x)
            if (row[x] != mine[static_cast<size_t>(y * w + x)]) {
                difference = "pixel " + std::to_string(x) + "," + std::to_string(y);
                break;
            }
    }
    SDL_FreeSurface(s);
    return difference;
}

} // namespace

TEST(GlyphSet, LaysOutTheLibrarysOwnPixels) {
    ASSERT_TRUE(TTF_WasInit() || TTF_Init() == 0) << TTF_GetError();
    const char* texts[] = {" 01:59", " 00:00", " 100:00", "12:34", "7",     "11",
                           "1/2",    "3x",     "-5%",     "+10",   "4.5,6", "0 - 0"};
    for (bool bold : {false, true})
        for (int px : {7, 12, 17, 24, 31, 48, 75})
            for (int outline : {0, std::max(1, static_cast<int>(std::lround(0.07 * px)))}) {
                OpenFont f(bold, px, outline);
                ASSERT_TRUE(f.font) << TTF_GetError();
                sdl::GlyphSet glyphs;
                for (const std::string text : texts) {
                    const int width = LibraryWidth(f.font, text);
                    ASSERT_GT(width, 0) << text;
                    // Unwrapped, wrapped at the line's own width, at a little more (odd and even
                    // leftovers place a centred line differently) and at a wide box.
                    for (int wrap : {0, width, width + 7, width + 8, 1000})
                        for (int align :
                             {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER, TTF_WRAPPED_ALIGN_RIGHT})
                            EXPECT_EQ(Difference(glyphs, f.font, text, wrap, align), "")
                                << "\"" << text << "\" bold " << bold << " at " << px << " px, outline "
                                << outline << ", wrapped at " << wrap << ", aligned " << align;
                }
            }
}

TEST(GlyphSet, LeavesOtherTextsToTheLibrary) {
    ASSERT_TRUE(TTF_WasInit() || TTF_Init() == 0) << TTF_GetError();
    OpenFont f(false, 20, 0);
    ASSERT_TRUE(f.font) << TTF_GetError();
    sdl::GlyphSet glyphs;
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    const int width = LibraryWidth(f.font, "12:34");
    struct Case {
        const char* text;
        int wrap;
    } refused[] = {
        {"", 0},              // nothing to show
        {"12:3a", 0},         // a letter
        {"1\n2", 0},          // two lines
        {"12\xC2\xB0", 0},    // a character of more than one byte
        {"12:34", width - 1}, // would break into lines
    };
    for (const Case& c : refused)
        EXPECT_FALSE(glyphs.Compose(f.font, c.text, c.wrap, TTF_WRAPPED_ALIGN_LEFT, pixels, w, h))
            << "\"" << c.text << "\" wrapped at " << c.wrap;
    EXPECT_TRUE(glyphs.Compose(f.font, "12:34", width, TTF_WRAPPED_ALIGN_LEFT, pixels, w, h));
}
