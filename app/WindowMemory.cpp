#include "app/WindowMemory.h"

namespace {
const char* const kX = "WindowX";
const char* const kY = "WindowY";
const char* const kWidth = "WindowWidth";
const char* const kHeight = "WindowHeight";
const char* const kFullScreen = "WindowFullScreen";

// Sets the keys in the live store, then in the file's own copy of the settings, and saves that.
template <class Set>
void Persist(Store& live, Set set) {
    set(live);
    if (live.path().empty() || !live.canSave()) return; // a file the store leaves alone stays alone
    live.Flush(); // no earlier save of the game's may land after this one
    Store onDisk(live.path());
    set(onDisk);
    onDisk.Save();
}
} // namespace

bool RecallWindowPlace(const Store& store, WindowPlace& place) {
    if (!store.HasKey(kWidth) || !store.HasKey(kHeight)) return false;
    WindowPlace p;
    p.rect = {store.GetInt(kX), store.GetInt(kY), store.GetInt(kWidth), store.GetInt(kHeight)};
    p.fullScreen = store.GetInt(kFullScreen) == 1;
    if (p.rect.w <= 0 || p.rect.h <= 0 || p.rect.w > 65536 || p.rect.h > 65536) return false;
    place = p;
    return true;
}

void RememberWindowPlace(Store& store, const WindowPlace& place) {
    Persist(store, [&place](Store& s) {
        s.SetInt(kX, place.rect.x);
        s.SetInt(kY, place.rect.y);
        s.SetInt(kWidth, place.rect.w);
        s.SetInt(kHeight, place.rect.h);
        s.SetInt(kFullScreen, place.fullScreen ? 1 : 0);
    });
}

void RememberFullScreen(Store& store, bool fullScreen) {
    Persist(store, [fullScreen](Store& s) { s.SetInt(kFullScreen, fullScreen ? 1 : 0); });
}
