// The window's display mode as the game sees and sets it, and where a window goes on the screens
// there are. The window binding provides the service; the headless runner has one that only
// remembers the mode, as a window would.
#pragma once

#include <vector>

class DisplayService {
public:
    virtual ~DisplayService() = default;
    // Full screen at the desktop's resolution, or a window.
    virtual bool FullScreen() const = 0;
    virtual void SetFullScreen(bool on) = 0;
};

// A display service without a display: it keeps the mode it is given.
class RememberedDisplay final : public DisplayService {
public:
    bool FullScreen() const override { return fullScreen_; }
    void SetFullScreen(bool on) override { fullScreen_ = on; }

private:
    bool fullScreen_ = false;
};

// A rectangle in desktop coordinates (pixels; a display's top-left need not be 0,0).
struct DesktopRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// A window's place: its windowed rectangle and whether it is full screen.
struct WindowPlace {
    DesktopRect rect;
    bool fullScreen = false;
};

// Fits a remembered window onto the displays there are now (their usable rectangles): on the
// display that holds its centre, else centred on the first; no smaller than minW x minH, no
// larger than that display, and moved so that it lies wholly on it. Without displays, unchanged.
WindowPlace FitWindowPlace(WindowPlace wanted, const std::vector<DesktopRect>& displays, int minW, int minH);
