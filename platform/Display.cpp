#include "platform/Display.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {
// Desktop arithmetic is done in 64 bits: a stored place may hold any int (a position at the
// largest int, a width of 65536), and a display may end at the edge of the int range.
bool Holds(const DesktopRect& r, int64_t x, int64_t y) {
    return x >= r.x && y >= r.y && x < int64_t{r.x} + r.w && y < int64_t{r.y} + r.h;
}
int Saturated(int64_t v) {
    return static_cast<int>(
        std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
} // namespace

WindowPlace FitWindowPlace(WindowPlace wanted, const std::vector<DesktopRect>& displays, int minW, int minH) {
    if (displays.empty()) return wanted;
    DesktopRect& r = wanted.rect;
    const int64_t cx = int64_t{r.x} + r.w / 2, cy = int64_t{r.y} + r.h / 2;
    const DesktopRect* on = nullptr;
    for (const DesktopRect& d : displays)
        if (Holds(d, cx, cy)) {
            on = &d;
            break;
        }
    bool lost = !on;
    if (lost) on = &displays.front();
    r.w = std::max(std::min(r.w, on->w), std::min(minW, on->w));
    r.h = std::max(std::min(r.h, on->h), std::min(minH, on->h));
    int64_t x = r.x, y = r.y;
    if (lost) {
        x = on->x + (int64_t{on->w} - r.w) / 2;
        y = on->y + (int64_t{on->h} - r.h) / 2;
    }
    // Within the display (the window is no larger than it, so the range is never empty).
    r.x = Saturated(std::clamp<int64_t>(x, on->x, int64_t{on->x} + on->w - r.w));
    r.y = Saturated(std::clamp<int64_t>(y, on->y, int64_t{on->y} + on->h - r.h));
    return wanted;
}

void WindowCornerKeeper::Begin(int x, int y, double now) {
    pending_ = true;
    wantX_ = askX_ = x;
    wantY_ = askY_ = y;
    tries_ = 0;
    until_ = now + kWatchSeconds;
}

bool WindowCornerKeeper::Moved(int x, int y, double now, int& askX, int& askY) {
    if (!pending_) return false;
    if (now > until_ || tries_ >= kMaxTries) return pending_ = false, false;
    if (x == wantX_ && y == wantY_) return false; // there (a window manager may still move it)
    if (tries_++ > 0) {
        askX_ = Saturated(int64_t{askX_} + wantX_ - x); // far corners saturate rather than wrap
        askY_ = Saturated(int64_t{askY_} + wantY_ - y);
    }
    askX = askX_;
    askY = askY_;
    return true;
}
