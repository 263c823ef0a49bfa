// The glyphs of a short set of characters (digits and a few marks) of one font, each rendered
// once by the font library: a text made only of them (a clock, a counter) is laid out from them
// by their advances, with the very pixels the library's own rendering of the line gives, and
// without the library's per-text buffers and surfaces.
#pragma once

#include <SDL_ttf.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sdl {

class GlyphSet {
public:
    // The characters laid out here; a text with any other takes the library's own path.
    static constexpr const char* kCharacters = " 0123456789:.,/-+%x";

    // Lays `text` out as TTF_RenderUTF8_Blended_Wrapped renders it in white with `font` (its
    // current outline) on one line at `wrapPx` (0: unwrapped) and `align` (TTF_WRAPPED_ALIGN_*),
    // into `pixels` (ARGB8888, w x h, reused). False when the text has another character, would
    // break into lines, or a glyph cannot be rendered; `font` is only used for glyphs not yet made.
    bool Compose(TTF_Font* font, const std::string& text, int wrapPx, int align,
                 std::vector<uint32_t>& pixels, int& w, int& h);

private:
    struct Glyph {
        bool made = false, usable = false;
        int w = 0, h = 0, advance = 0;
        std::vector<uint8_t> alpha; // w x h coverage
    };
    Glyph* GlyphOf(TTF_Font* font, char c);
    std::array<Glyph, 20> glyphs_;
};

} // namespace sdl
