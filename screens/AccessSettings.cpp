/*
 * Turns presses on three buttons into changes of the GlobalInfo comfort flags, saves each change
 * and redraws the button faces from those flags. Text size needs more work than the others: Start,
 * Update and its own button all go through FollowTextSize, which multiplies the scene's font sizes
 * whenever the scale last applied differs from the wanted one.
 */
#include "screens/AccessSettings.h"

#include "platform/Engine.h"
#include "platform/Manager.h"
#include "platform/Texts.h"
#include "save/GlobalInfo.h"
#include "screens/ScreenEffects.h"
#include "screens/Visibility.h"

using texts::Tr;

AccessSettings* AccessSettings::Instance() { return FindManager<AccessSettings>(); }

const std::vector<Operation>* AccessSettings::Operations() const {
    static const std::vector<Operation> ops{
        MakeOperation("OnBtnAssistClick", &AccessSettings::OnBtnAssistClick),
        MakeOperation("OnBtnTextSizeClick", &AccessSettings::OnBtnTextSizeClick),
        MakeOperation("OnBtnReducedMotionClick", &AccessSettings::OnBtnReducedMotionClick),
    };
    return &ops;
}

namespace {
void ShowSwitch(GameObject* button, bool on, const std::string& onText, const std::string& offText) {
    if (!button) return;
    if (button->sprite) button->sprite->picture = on ? "ui/button_green" : "ui/button_blue";
    vis::SetText(button->child(0), on ? onText : offText);
}

// The flip must precede the save: SaveValue gets only the key, so the new state has to be in
// memory by then.
void Flip(bool& value, enumPlayerPrefsData key) {
    screens::Sound(EnumSounds::BUTTON);
    value = !value;
    screens::SaveValue(key);
}
} // namespace

void AccessSettings::Start() {
    ShowSwitches();
    FollowTextSize();
}

// One comparison a frame; the walk happens only when the setting changed.
void AccessSettings::Update() { FollowTextSize(); }

void AccessSettings::FollowTextSize() {
    const float wanted = GlobalInfo::g_LargeText ? kLargeText : 1.0f;
    // Exact comparison works here because textScale_ only holds 1 or a copy of kLargeText.
    if (wanted == textScale_) return;
    // The step is relative to the present size: going large multiplies by 1.3 and going back by
    // 1/1.3, so a text of 20 becomes 26 and then 20 again.
    const float by = wanted / textScale_;
    textScale_ = wanted;
    Engine* e = Engine::Current();
    if (!e) return;
    e->scene().ForEach([by](GameObject* o) {
        if (o->isUI && o->text) o->text->fontSize *= by;
    });
}

void AccessSettings::ShowSwitches() {
    // TRANSLATORS: the state of a switch of the settings, on its button.
    ShowSwitch(m_BtnAssist, GlobalInfo::g_AssistMode, Tr("On"), Tr("Off"));
    ShowSwitch(m_BtnTextSize, GlobalInfo::g_LargeText, Tr("Large"), Tr("Normal"));
    ShowSwitch(m_BtnReducedMotion, GlobalInfo::g_ReducedMotion, Tr("On"), Tr("Off"));
}

// A call with false is ignored. True flips the setting rather than turning it on, so two presses
// cancel out.
void AccessSettings::OnBtnAssistClick(bool isToggle) {
    if (!isToggle) return;
    Flip(GlobalInfo::g_AssistMode, enumPlayerPrefsData::AssistMode);
    ShowSwitches();
}

void AccessSettings::OnBtnTextSizeClick(bool isToggle) {
    if (!isToggle) return;
    Flip(GlobalInfo::g_LargeText, enumPlayerPrefsData::TextSize);
    ShowSwitches();
    // Rescales within the press; the next Update then finds the scales equal and does nothing.
    FollowTextSize();
}

void AccessSettings::OnBtnReducedMotionClick(bool isToggle) {
    if (!isToggle) return;
    Flip(GlobalInfo::g_ReducedMotion, enumPlayerPrefsData::ReducedMotion);
    ShowSwitches();
}
