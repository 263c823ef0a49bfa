/*
 * Keeps the full-screen button in step with the display's real mode. Start, the per-frame check
 * and the click handler all end in Follow, which reads the mode again, stores it if asked and
 * swaps the button's two looks. shown_ holds the mode last drawn, and comparing the display with
 * it is how a change is noticed.
 */
#include "screens/DisplayManager.h"

#include "app/WindowMemory.h"
#include "audio/SoundsManager.h"
#include "platform/Display.h"
#include "platform/Engine.h"
#include "platform/Manager.h"

DisplayManager* DisplayManager::Instance() { return FindManager<DisplayManager>(); }

const std::vector<Operation>* DisplayManager::Operations() const {
    static const std::vector<Operation> ops{
        MakeOperation("OnBtnFullScreenClick", &DisplayManager::OnBtnFullScreenClick),
    };
    return &ops;
}

namespace {
DisplayService* Display() {
    Engine* e = Engine::Current();
    return e ? e->display : nullptr;
}
} // namespace

void DisplayManager::Start() {
    DisplayService* d = Display();
    shown_ = d && d->FullScreen();
    Follow(false);
}

// A cheap look each frame: the window's keys switch the mode outside the game.
void DisplayManager::Update() {
    if (DisplayService* d = Display(); d && d->FullScreen() != shown_) Follow(true);
}

void DisplayManager::OnBtnFullScreenClick(bool isToggle) {
    DisplayService* d = Display();
    // A call with false is ignored, so a toggle that reports both its on and its off switches the
    // mode once.
    if (!isToggle || !d) return;
    if (SoundsManager* s = SoundsManager::Instance())
        s->PlaySound(EnumSounds::BUTTON, s->m_SoundSourceGamplayClick);
    d->SetFullScreen(!d->FullScreen());
    Follow(true);
}

void DisplayManager::Follow(bool remember) {
    DisplayService* d = Display();
    // The mode is read back, not assumed, so a switch that did not take effect is neither stored
    // nor shown.
    bool on = d && d->FullScreen();
    if (remember && on != shown_) RememberFullScreen(Prefs(), on);
    shown_ = on;
    if (!m_BtnFullScreen) return;
    if (GameObject* c = m_BtnFullScreen->child(0)) c->SetActive(on);
    if (GameObject* c = m_BtnFullScreen->child(1)) c->SetActive(!on);
}
