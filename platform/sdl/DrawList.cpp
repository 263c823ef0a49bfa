/*
 * Turns drawing calls into a list of commands that can be compared with another list and replayed
 * onto a renderer. Begin empties the list; Fill, Copy and Geometry then each build a command with
 * its bounds and hand it to Add, which drops what cannot show, hashes the rest and stores it.
 * Geometry commands hold offsets into vertex and index lists shared by the whole recording, so a
 * command means nothing without its own list. ChangesSince matches two recordings in order and
 * gives the differing rectangles, which Run can then redraw one at a time. Comparison goes by
 * texture serials, but Run uses the texture pointers, so those textures must still exist when it
 * is called.
 */
#include "platform/sdl/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace sdl {
namespace {

// At most this many separate areas; past this share of the target, the whole target is redrawn.
constexpr size_t kMostAreas = 24;
constexpr double kMostChangedShare = 0.5;
// Areas this close are merged: one slightly larger area costs less than two calls per command.
constexpr int kMergeGap = 16;

// Depends on order: the same values mixed in another sequence generally give another hash.
// Collisions remain possible, which is why Same still compares the fields.
uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}
// Takes the bit pattern, so 0.0f and -0.0f hash differently although they compare equal; the cost
// is one needless redraw, not a missed one.
uint64_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}
// Keeps the low 16 bits of each field, so x = 65536 packs like x = 0. That only makes a hash
// collision, which Same settles with the full rectangles.
uint64_t Pack(const SDL_Rect& r) {
    return (static_cast<uint64_t>(static_cast<uint16_t>(r.x)) << 48) |
           (static_cast<uint64_t>(static_cast<uint16_t>(r.y)) << 32) |
           (static_cast<uint64_t>(static_cast<uint16_t>(r.w)) << 16) | static_cast<uint16_t>(r.h);
}
bool Equal(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
bool Equal(const SDL_FRect& a, const SDL_FRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
bool Equal(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}
// Both axes must be close. With a 10 wide at x = 0, b at x = 25 is near (25 - 16 = 9 < 10), while
// b at x = 26 is not.
bool Near(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x - kMergeGap < b.x + b.w && b.x - kMergeGap < a.x + a.w && a.y - kMergeGap < b.y + b.h &&
           b.y - kMergeGap < a.y + a.h;
}
// The pixels a rectangle of float coordinates may touch, with a pixel to spare for rounding.
SDL_Rect Around(float x0, float y0, float x1, float y1) {
    auto lo = [](float v) { return static_cast<int>(std::max(-1e6f, std::floor(v))) - 1; };
    auto hi = [](float v) { return static_cast<int>(std::min(1e6f, std::ceil(v))) + 1; };
    // Written as negated comparisons so that a NaN edge, like a negative size, gives the empty
    // rectangle, which Add then drops.
    if (!(x1 >= x0) || !(y1 >= y0)) return {};
    int a = lo(x0), b = lo(y0);
    // From x0 = 10.2 to x1 = 20.5, a is 9 and hi is 22, so the width is 13 and pixels 9 to 21 are
    // covered.
    return {a, b, hi(x1) - a, hi(y1) - b};
}

} // namespace

uintptr_t TextureSerial(SDL_Texture* texture) {
    if (!texture) return 0;
    static uintptr_t last = 0; // drawing is on the main loop only
    // Null user data reads as 0, meaning no serial yet, so counting starts at 1. The slot belongs
    // to the serial: any other value stored there would be taken for one.
    uintptr_t serial = reinterpret_cast<uintptr_t>(SDL_GetTextureUserData(texture));
    if (serial == 0) {
        serial = ++last;
        SDL_SetTextureUserData(texture, reinterpret_cast<void*>(serial));
    }
    return serial;
}

// Shared edges count as inside, so a rectangle contains itself.
bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// Keeps two rules for a list built only through it: no two areas are near each other, and there
// are at most kMostAreas of them. The order of the areas carries no meaning, so removal moves the
// last one into the gap.
void AddChangedArea(std::vector<SDL_Rect>& areas, SDL_Rect r) {
    if (SDL_RectEmpty(&r)) return;
    for (size_t i = 0; i < areas.size();) {
        if (Near(areas[i], r)) {
            r = Union(r, areas[i]);
            areas[i] = areas.back();
            areas.pop_back();
            i = 0; // the larger area may now reach others
        } else {
            ++i;
        }
    }
    areas.push_back(r);
    if (areas.size() <= kMostAreas) return;
    // Too many: the two whose union adds the fewest pixels become one (which may reach others).
    auto pixels = [](const SDL_Rect& a) { return static_cast<int64_t>(a.w) * a.h; };
    size_t bestI = 0, bestJ = 1;
    int64_t bestGrowth = INT64_MAX;
    for (size_t i = 0; i < areas.size(); ++i)
        for (size_t j = i + 1; j < areas.size(); ++j) {
            // Two 10 x 10 areas side by side with a gap of 20 have a union of 40 x 10, so the
            // growth is 400 - 200 = 200 pixels.
            int64_t growth = pixels(Union(areas[i], areas[j])) - pixels(areas[i]) - pixels(areas[j]);
            if (growth < bestGrowth) bestGrowth = growth, bestI = i, bestJ = j;
        }
    SDL_Rect merged = Union(areas[bestI], areas[bestJ]);
    // bestJ goes first because it is the larger index: bestI stays valid after the pop, whereas
    // removing bestI first could move or orphan the area at bestJ.
    areas[bestJ] = areas.back();
    areas.pop_back();
    areas[bestI] = areas.back();
    areas.pop_back();
    // Two areas are gone, so the list is now below the limit and this call cannot reach the
    // merging step again.
    AddChangedArea(areas, merged);
}

// Clearing the vectors keeps their capacity, so a list reused from frame to frame soon stops
// allocating.
void DrawList::Begin(int w, int h) {
    w_ = w, h_ = h;
    commands_.clear();
    vertices_.clear();
    indices_.clear();
}

// Expects bounds not yet clipped and, for a geometry, its vertices and indices already in the
// shared lists, since they are hashed here. A command that cannot show is not stored, which
// Geometry detects by the unchanged count.
void DrawList::Add(DrawCommand& c, const SDL_Rect* clip) {
    const SDL_Rect target{0, 0, w_, h_};
    SDL_Rect visible = target, shown;
    c.clipped = clip != nullptr;
    if (clip) c.clip = *clip;
    if (clip && !SDL_IntersectRect(clip, &target, &visible)) return; // nothing of it shows
    if (!SDL_IntersectRect(&c.bounds, &visible, &shown)) return;
    c.bounds = shown;
    uint64_t h = Mix(static_cast<uint64_t>(c.kind), static_cast<uint64_t>(c.blend));
    // The flip values take the low bits, so 16 and 32 are free for the two flags.
    h = Mix(h, static_cast<uint64_t>(c.flip) | (c.clipped ? 16 : 0) | (c.wholeTexture ? 32 : 0));
    h = Mix(h, (static_cast<uint64_t>(c.color.r) << 24) | (static_cast<uint64_t>(c.color.g) << 16) |
                   (static_cast<uint64_t>(c.color.b) << 8) | c.color.a);
    h = Mix(h, c.textureSerial);
    if (!c.wholeTexture) h = Mix(h, Pack(c.src));
    h = Mix(h, (Bits(c.dst.x) << 32) | Bits(c.dst.y));
    h = Mix(h, (Bits(c.dst.w) << 32) | Bits(c.dst.h));
    if (c.clipped) h = Mix(h, Pack(c.clip));
    // The contents are hashed but not firstVertex, so the same shape still matches when other
    // geometry recorded before it has moved its place in the list.
    for (int i = 0; i < c.vertexCount; ++i) {
        const SDL_Vertex& v = vertices_[static_cast<size_t>(c.firstVertex + i)];
        h = Mix(h, (Bits(v.position.x) << 32) | Bits(v.position.y));
        h = Mix(h, (Bits(v.tex_coord.x) << 32) | Bits(v.tex_coord.y));
        h = Mix(h, (static_cast<uint64_t>(v.color.r) << 24) | (static_cast<uint64_t>(v.color.g) << 16) |
                       (static_cast<uint64_t>(v.color.b) << 8) | v.color.a);
    }
    for (int i = 0; i < c.indexCount; ++i)
        h = Mix(h, static_cast<uint64_t>(indices_[static_cast<size_t>(c.firstIndex + i)]));
    c.hash = h;
    commands_.push_back(c);
}

void DrawList::Fill(const SDL_FRect& dst, SDL_Color color, const SDL_Rect* clip) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Fill;
    c.exactUnderClip = true;
    c.color = color;
    c.dst = dst;
    c.bounds = Around(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
    Add(c, clip);
}

void DrawList::Copy(SDL_Texture* texture, SDL_BlendMode blend, SDL_Color mod, const SDL_Rect* src,
                    const SDL_FRect& dst, int flip, const SDL_Rect* clip) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Copy;
    c.texture = texture;
    c.textureSerial = TextureSerial(texture);
    c.blend = blend;
    c.color = mod;
    c.wholeTexture = src == nullptr;
    if (src) c.src = *src;
    c.dst = dst;
    c.flip = flip;
    c.bounds = Around(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
    // Copied texel for pixel and unflipped, a clip only cuts it; scaled or flipped, the part that
    // shows is sampled anew.
    int tw = c.src.w, th = c.src.h;
    // If the size cannot be queried, the copy counts as inexact, and ChangesSince will have it
    // redrawn whole.
    bool sized = !c.wholeTexture || SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) == 0;
    // A source 64 wide drawn 64.005 wide still counts as unscaled; drawn 64.5 wide it does not.
    c.exactUnderClip = sized && !flip && std::fabs(dst.w - static_cast<float>(tw)) < 0.01f &&
                       std::fabs(dst.h - static_cast<float>(th)) < 0.01f;
    Add(c, clip);
}

void DrawList::Geometry(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
                        const std::vector<int>& indices, const SDL_Rect* clip) {
    if (vertices.empty() || indices.empty()) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Geometry;
    c.texture = texture;
    c.textureSerial = TextureSerial(texture);
    // Opaque shapes (rings) replace the pixels under them: the same pixels as blending at full
    // alpha, without the renderer's intermediate surface for every blended triangle.
    bool opaque = !texture && std::all_of(vertices.begin(), vertices.end(),
                                          [](const SDL_Vertex& v) { return v.color.a == 255; });
    c.blend = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    // The offsets are taken before the append below. The indices stay relative to this command's
    // first vertex, because Run passes a pointer to that vertex.
    c.firstVertex = static_cast<int>(vertices_.size());
    c.vertexCount = static_cast<int>(vertices.size());
    c.firstIndex = static_cast<int>(indices_.size());
    c.indexCount = static_cast<int>(indices.size());
    float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
    for (const SDL_Vertex& v : vertices) {
        x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    }
    c.bounds = Around(x0, y0, x1, y1);
    size_t keepV = vertices_.size(), keepI = indices_.size();
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    indices_.insert(indices_.end(), indices.begin(), indices.end());
    size_t before = commands_.size();
    Add(c, clip);
    // Add reads the vertices, so they had to go in first; they are taken out again here so that
    // the lists hold only what stored commands use.
    if (commands_.size() == before) { // nothing of it shows
        vertices_.resize(keepV);
        indices_.resize(keepI);
    }
}

// Leaves its clip rectangle set on the renderer, so the caller resets it after the last command.
void DrawList::Run(SDL_Renderer* renderer, size_t i, const SDL_Rect* area, ScaledCopies* scaled) const {
    const DrawCommand& c = commands_[i];
    const bool limited = c.clipped || area;
    SDL_Rect clip = c.clipped ? c.clip : area ? *area : SDL_Rect{};
    // A clip over x 0 to 100 and an area over x 50 to 150 leave 50 to 100; with nothing in common
    // there is nothing to draw.
    if (c.clipped && area && !SDL_IntersectRect(&c.clip, area, &clip)) return;
    if (limited && SDL_RectEmpty(&clip)) return;
    SDL_RenderSetClipRect(renderer, limited ? &clip : nullptr);
    switch (c.kind) {
    case DrawCommand::Kind::Fill:
        SDL_SetRenderDrawBlendMode(renderer, c.blend);
        SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
        SDL_RenderFillRectF(renderer, &c.dst);
        break;
    case DrawCommand::Kind::Copy:
        // A false result from the scaled path falls through to SDL's own copy.
        if (!c.flip && scaled &&
            scaled->Copy(c.texture, c.blend, c.color, c.wholeTexture ? nullptr : &c.src, c.dst))
            break;
        // Blend mode and modulation are state of the texture, and several commands may share one
        // texture with different colours, so they are set before each copy.
        SDL_SetTextureBlendMode(c.texture, c.blend);
        SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
        SDL_SetTextureAlphaMod(c.texture, c.color.a);
        if (c.flip)
            SDL_RenderCopyExF(renderer, c.texture, c.wholeTexture ? nullptr : &c.src, &c.dst, 0, nullptr,
                              static_cast<SDL_RendererFlip>(c.flip));
        else
            SDL_RenderCopyF(renderer, c.texture, c.wholeTexture ? nullptr : &c.src, &c.dst);
        break;
    case DrawCommand::Kind::Geometry:
        if (c.texture) { // the vertices carry the colours
            SDL_SetTextureBlendMode(c.texture, c.blend);
            // An earlier copy of the same texture may have left its modulation set, which would
            // tint the vertex colours.
            SDL_SetTextureColorMod(c.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(c.texture, 255);
        } else {
            SDL_SetRenderDrawBlendMode(renderer, c.blend);
        }
        SDL_RenderGeometry(renderer, c.texture, vertices_.data() + c.firstVertex, c.vertexCount,
                           indices_.data() + c.firstIndex, c.indexCount);
        break;
    }
}

// The first command whose bounds meet the area decides the answer; if none does, the area needs
// clearing.
bool DrawList::CoversWithFirst(const SDL_Rect& area) const {
    for (const DrawCommand& c : commands_) {
        if (!SDL_HasIntersection(&c.bounds, &area)) continue;
        bool opaque = c.kind == DrawCommand::Kind::Copy   ? c.blend == SDL_BLENDMODE_NONE
                      : c.kind == DrawCommand::Kind::Fill ? c.color.a == 255 || c.blend == SDL_BLENDMODE_NONE
                                                          : false;
        if (!opaque || (c.clipped && !Contains(c.clip, area))) return false;
        // The pixels it surely fills, whichever way the renderer rounds its corners.
        int x0 = static_cast<int>(std::ceil(c.dst.x)) + 1, y0 = static_cast<int>(std::ceil(c.dst.y)) + 1;
        int x1 = static_cast<int>(std::floor(c.dst.x + c.dst.w)) - 1;
        int y1 = static_cast<int>(std::floor(c.dst.y + c.dst.h)) - 1;
        // The margin makes this strict: a fill from 0 to 100 surely covers only pixels 1 to 98, so
        // an area starting at 0 is still cleared. To cover the whole target, a command must reach
        // at least a pixel beyond each edge.
        return Contains(SDL_Rect{x0, y0, x1 - x0, y1 - y0}, area);
    }
    return false;
}

// `a` belongs to this list and `b` to `other`, each with its own offsets. The hash rejects most
// differing pairs cheaply, and the full comparison keeps a collision from passing as a match.
bool DrawList::Same(const DrawCommand& a, const DrawList& other, const DrawCommand& b) const {
    if (a.hash != b.hash || a.kind != b.kind || a.blend != b.blend || a.flip != b.flip ||
        a.clipped != b.clipped || a.wholeTexture != b.wholeTexture || a.textureSerial != b.textureSerial ||
        !Equal(a.color, b.color) || !Equal(a.dst, b.dst) || (!a.wholeTexture && !Equal(a.src, b.src)) ||
        (a.clipped && !Equal(a.clip, b.clip)) || a.vertexCount != b.vertexCount ||
        a.indexCount != b.indexCount)
        return false;
    for (int i = 0; i < a.vertexCount; ++i) {
        const SDL_Vertex& u = vertices_[static_cast<size_t>(a.firstVertex + i)];
        const SDL_Vertex& v = other.vertices_[static_cast<size_t>(b.firstVertex + i)];
        if (u.position.x != v.position.x || u.position.y != v.position.y || u.tex_coord.x != v.tex_coord.x ||
            u.tex_coord.y != v.tex_coord.y || !Equal(u.color, v.color))
            return false;
    }
    // The index counts were found equal above, so the other range is long enough.
    return std::equal(indices_.begin() + a.firstIndex, indices_.begin() + a.firstIndex + a.indexCount,
                      other.indices_.begin() + b.firstIndex);
}

// The areas mean something only when the result is true: after a size change they are empty
// although everything must be redrawn.
bool DrawList::ChangesSince(const DrawList& before, std::vector<SDL_Rect>& areas) {
    areas.clear();
    if (before.w_ != w_ || before.h_ != h_) return false;
    // Commands matched in the same order drew the same pixels; every other command, drawn now or
    // before, changes its bounds. Pixels outside all such bounds are drawn by the same commands
    // in the same order, so they keep their colour.
    const std::vector<DrawCommand>& old = before.commands_;
    // First old command neither matched nor passed over; it only moves forward, which keeps
    // matches in order. With A B C before and A C D now, A and C match, B is passed over and D is
    // new, so the bounds of B and D change.
    size_t next = 0;
    for (const DrawCommand& c : commands_) {
        size_t found = old.size();
        for (size_t j = next; j < old.size(); ++j)
            if (Same(c, before, old[j])) {
                found = j;
                break;
            }
        if (found == old.size()) {
            // `next` stays put, so a new command in the middle does not spoil the matches after
            // it.
            AddChangedArea(areas, c.bounds);
            continue;
        }
        for (size_t k = next; k < found; ++k) AddChangedArea(areas, old[k].bounds);
        next = found + 1;
    }
    for (size_t k = next; k < old.size(); ++k) AddChangedArea(areas, old[k].bounds);

    // A command whose clipped drawing samples differently is redrawn whole where it meets an
    // area: the area grows to its bounds (and may then meet others).
    for (bool grew = true; grew;) {
        // Repeated until a pass adds nothing, since a grown area may cut a command already checked
        // in this pass. It ends because areas only grow and bounds lie within the target.
        grew = false;
        for (const DrawCommand& c : commands_) {
            if (c.exactUnderClip) continue;
            bool cut = std::any_of(areas.begin(), areas.end(), [&c](const SDL_Rect& a) {
                return SDL_HasIntersection(&a, &c.bounds) && !Contains(a, c.bounds);
            });
            if (cut) {
                AddChangedArea(areas, c.bounds);
                grew = true;
            }
        }
    }
    double changed = 0;
    for (const SDL_Rect& a : areas) changed += static_cast<double>(a.w) * static_cast<double>(a.h);
    // On a target of 1280 x 720, or 921600 pixels, up to 460800 changed pixels are still redrawn
    // by area.
    return changed <= kMostChangedShare * static_cast<double>(w_) * static_cast<double>(h_);
}

} // namespace sdl
