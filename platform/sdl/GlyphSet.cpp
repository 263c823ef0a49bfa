#include "platform/sdl/GlyphSet.h"

#include <algorithm>
#include <cstring>

namespace sdl {

GlyphSet::Glyph* GlyphSet::GlyphOf(TTF_Font* font, char c) {
    const char* at = c ? std::strchr(kCharacters, c) : nullptr;
    if (!at) return nullptr;
    Glyph& g = glyphs_[static_cast<size_t>(at - kCharacters)];
    if (g.made) return g.usable ? &g : nullptr;
    g.made = true;
    if (!font) return nullptr;
    // The glyph as the library renders a line of it alone: its ink placed in the line's box.
    const char one[2] = {c, 0};
    TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_LEFT);
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, one, SDL_Color{255, 255, 255, 255}, 0);
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    if (s && s->format->format == SDL_PIXELFORMAT_ARGB8888 &&
        TTF_GlyphMetrics32(font, static_cast<Uint32>(static_cast<unsigned char>(c)), &minX, &maxX, &minY,
                           &maxY, &g.advance) == 0 &&
        g.advance >= 0 && minX >= 0) {
        g.w = s->w, g.h = s->h;
        g.alpha.resize(static_cast<size_t>(g.w) * static_cast<size_t>(g.h));
        for (int y = 0; y < g.h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                                static_cast<ptrdiff_t>(y) * s->pitch);
            for (int x = 0; x < g.w; ++x)
                g.alpha[static_cast<size_t>(y * g.w + x)] = static_cast<uint8_t>(row[x] >> 24);
        }
        g.usable = true;
    }
    if (s) SDL_FreeSurface(s);
    return g.usable ? &g : nullptr;
}

bool GlyphSet::Compose(TTF_Font* font, const std::string& text, int wrapPx, int align,
                       std::vector<uint32_t>& pixels, int& w, int& h) {
    if (text.empty()) return false;
    // The line's box: every glyph's from its pen position, the last pen position.
    int lineW = 0, pen = 0;
    h = -1;
    for (char c : text) {
        const Glyph* g = GlyphOf(font, c);
        if (!g || (h >= 0 && g->h != h)) return false;
        h = g->h;
        lineW = std::max(lineW, pen + g->w);
        pen += g->advance;
    }
    lineW = std::max(lineW, pen);
    if (lineW <= 0 || h <= 0 || (wrapPx > 0 && lineW > wrapPx)) return false;
    // Centred and right-aligned lines fill the wrap width, placed as the library places them.
    w = align != TTF_WRAPPED_ALIGN_LEFT && wrapPx > lineW ? wrapPx : lineW;
    pen = align == TTF_WRAPPED_ALIGN_CENTER  ? w / 2 - lineW / 2
          : align == TTF_WRAPPED_ALIGN_RIGHT ? w - lineW
                                             : 0;
    // White throughout, the glyphs' coverage combined as the library combines it (bitwise or).
    pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0x00FFFFFFu);
    for (char c : text) {
        const Glyph& g = *GlyphOf(font, c);
        for (int y = 0; y < h; ++y) {
            uint32_t* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(w) + pen;
            const uint8_t* from = g.alpha.data() + static_cast<size_t>(y) * static_cast<size_t>(g.w);
            for (int x = 0; x < g.w; ++x) row[x] |= static_cast<uint32_t>(from[x]) << 24;
        }
        pen += g.advance;
    }
    return true;
}

} // namespace sdl
