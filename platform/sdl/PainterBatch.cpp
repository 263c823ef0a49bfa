// The triangle batch: turned quads (in pieces the software renderer can take) and rings collect
// as consecutive triangles of one texture, recorded as one geometry command when the texture
// changes or something else is drawn.
#include "platform/sdl/Painter.h"

#include "platform/sdl/PainterParts.h"

#include <algorithm>
#include <cmath>

namespace sdl {
using namespace painter;

namespace {

// The software renderer interpolates a triangle's texture coordinates in 32-bit integers: a texel
// coordinate times eight times the triangle's area in pixels must stay below this, or it reads
// outside the texture (and crashes). A turned picture is drawn in pieces that keep within it.
constexpr int64_t kTriangleTexelArea = int64_t{1} << 31;
constexpr int kMostPiecesAlong = 128;

} // namespace

int Painter::Reserve(SDL_Texture* texture, size_t vertices) {
    if (texture != batchTexture_ || vertices_.size() + vertices > 60000) Flush();
    batchTexture_ = texture;
    return static_cast<int>(vertices_.size());
}

Painter::Pieces Painter::PiecesOf(const Affine& m, const Quad& q, int texW, int texH) {
    // A piece of at most side x side pixels has triangles of at most side^2 / 2: the largest texel
    // coordinate times 8 times that stays within half the bound.
    int texels = std::max({texW, texH, 1});
    float side = std::sqrt(static_cast<float>(kTriangleTexelArea / 2) / (4.0f * static_cast<float>(texels)));
    auto along = [side](float pixels) {
        float n = std::ceil(pixels / side);
        return n >= 1 ? static_cast<int>(std::min(n, static_cast<float>(kMostPiecesAlong))) : 1;
    };
    return {along(std::fabs(q.x1 - q.x0) * ColumnLength(m.a, m.b)),
            along(std::fabs(q.y1 - q.y0) * ColumnLength(m.c, m.d))};
}

void Painter::PushQuad(SDL_Texture* texture, int texW, int texH, const Affine& m, const Quad& q,
                       SDL_Color color) {
    const Pieces pieces = texture ? PiecesOf(m, q, texW, texH) : Pieces{};
    const int across = pieces.across, down = pieces.down, columns = across + 1;
    int first = Reserve(texture, static_cast<size_t>(columns) * static_cast<size_t>(down + 1));
    // A grid of vertices, row by row from the top: local y points up, and the top edge (y1) shows
    // the top of the picture (v0). Neighbouring pieces share their vertices, so no seam shows.
    for (int row = 0; row <= down; ++row) {
        float t = static_cast<float>(row) / static_cast<float>(down);
        float y = q.y1 + (q.y0 - q.y1) * t, v = q.v0 + (q.v1 - q.v0) * t;
        for (int col = 0; col <= across; ++col) {
            float s = static_cast<float>(col) / static_cast<float>(across);
            vertices_.push_back(
                {Apply(m, q.x0 + (q.x1 - q.x0) * s, y), color, {q.u0 + (q.u1 - q.u0) * s, v}});
        }
    }
    // Pieces wholly off the target are left out.
    for (int row = 0; row < down; ++row)
        for (int col = 0; col < across; ++col) {
            int tl = first + row * columns + col, tr = tl + 1, bl = tl + columns, br = bl + 1;
            if (across * down > 1) {
                bool left = true, right = true, above = true, below = true;
                for (int k : {tl, tr, bl, br}) {
                    const SDL_FPoint& p = vertices_[static_cast<size_t>(k)].position;
                    left = left && p.x < 0, right = right && p.x > targetW_;
                    above = above && p.y < 0, below = below && p.y > targetH_;
                }
                if (left || right || above || below) continue;
            }
            indices_.insert(indices_.end(), {tl, tr, br, tl, br, bl});
        }
}

void Painter::Flush() {
    if (!indices_.empty()) drawn_.Geometry(batchTexture_, vertices_, indices_, ClipRect());
    vertices_.clear();
    indices_.clear();
    batchTexture_ = nullptr;
}

} // namespace sdl
