#include "platform/Display.h"

#include <algorithm>

namespace {
bool Holds(const DesktopRect& r, int x, int y) {
    return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}
} // namespace

WindowPlace FitWindowPlace(WindowPlace wanted, const std::vector<DesktopRect>& displays, int minW, int minH) {
    if (displays.empty()) return wanted;
    DesktopRect& r = wanted.rect;
    int cx = r.x + r.w / 2, cy = r.y + r.h / 2;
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
    if (lost) {
        r.x = on->x + (on->w - r.w) / 2;
        r.y = on->y + (on->h - r.h) / 2;
    }
    r.x = std::clamp(r.x, on->x, on->x + on->w - r.w);
    r.y = std::clamp(r.y, on->y, on->y + on->h - r.h);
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
        askX_ += wantX_ - x;
        askY_ += wantY_ - y;
    }
    askX = askX_;
    askY = askY_;
    return true;
}
