#include "screens/FocusManager.h"

#include "audio/SoundsManager.h"
#include "kitchen/ClickOnSprite.h"
#include "platform/Engine.h"
#include "platform/Manager.h"
#include "platform/Store.h"
#include "platform/Texts.h"
#include "platform/View.h"
#include "save/GlobalInfo.h"
#include "screens/UIManager.h"
#include "screens/Visibility.h"
#include "tutorial/TutorialManager.h"

#include <algorithm>
#include <cmath>
#include <string>

FocusManager* FocusManager::Instance() { return FindManager<FocusManager>(); }

namespace {
constexpr const char* kRumbleKey = "Rumble";
constexpr float kSliderStep = 0.1f;
constexpr float kPulseSpeed = 5;     // radians per second of the ring's breathing
constexpr float kPulseUnits = 5;     // how far the corners breathe out
constexpr float kCornerHalf = 28;    // half a corner piece's side, in UI units
constexpr size_t kActivatedKept = 8; // dialogs and pages open over one another no deeper than this

FocusDirection DirectionOf(InputAction a) {
    for (const auto& [action, direction] : kFocusMoves)
        if (action == a) return direction;
    return FocusDirection::Right;
}

bool IsStation(const GameObject* o) {
    for (const auto& c : o->components())
        if (const auto* click = dynamic_cast<const ClickOnSprite*>(c.get()))
            return click->m_EnumInputType == enumInputTypes::Cookers;
    return false;
}

// During a tutorial step the kitchen and its HUD lie under the dark layer, and a tap reaches only
// the step's own object there: the rest is no place for the focus.
bool Shaded(GameObject* o) {
    UIManager* ui = UIManager::Instance();
    if (!o || !ui || !ui->InTutorialStep()) return false;
    if (!o->isUI) {
        TutorialManager* tutorial = TutorialManager::Instance();
        return !tutorial || !tutorial->MatchClickedItem(o);
    }
    for (const GameObject* p = o; p; p = p->parent())
        if (p == ui->m_GamePlayMenu) return true;
    return false;
}

std::vector<FocusTarget> LiveTargets(Engine& e) {
    std::vector<FocusTarget> targets = FocusTargets(e);
    targets.erase(
        std::remove_if(targets.begin(), targets.end(), [](const FocusTarget& t) { return Shaded(t.object); }),
        targets.end());
    return targets;
}

bool LiveTargetOf(Engine& e, GameObject* o, FocusTarget& t) { return !Shaded(o) && FocusTargetOf(e, o, t); }
} // namespace

void FocusManager::Start() {
    bindings_.Read(Prefs());
    if (Engine* e = Engine::Current()) pointerUses_ = e->pointerUses();
    if (m_Ring) m_Ring->SetActive(false);
    ShowRumbleSwitch();
}

bool FocusManager::RumbleOn() const { return Prefs().GetInt(kRumbleKey, 1) != 0; }

void FocusManager::OnBtnRumbleClick() {
    if (SoundsManager* s = SoundsManager::Instance())
        s->PlaySound(EnumSounds::BUTTON, s->m_SoundSourceGamplayClick);
    Prefs().SetInt(kRumbleKey, RumbleOn() ? 0 : 1);
    Prefs().Save();
    ShowRumbleSwitch();
}

void FocusManager::ShowRumbleSwitch() {
    if (!m_BtnRumble) return;
    // Like the other switches of the settings: green and "On", or blue and "Off".
    const bool on = RumbleOn();
    if (m_BtnRumble->sprite) m_BtnRumble->sprite->picture = on ? "ui/button_green" : "ui/button_blue";
    vis::SetText(m_BtnRumble->child(0), on ? texts::Tr("On") : texts::Tr("Off"));
}

void FocusManager::Rumble(float strength, float seconds) {
    FocusManager* f = Instance();
    Engine* e = Engine::Current();
    if (!f || !e || !f->padInUse_ || !f->RumbleOn()) return;
    e->events.Record("rumble");
    if (e->rumble) e->rumble(strength, seconds);
}

bool FocusManager::RingShown() const { return shown_ && Focused(); }

namespace {
// How a bound name reads on the panels.
std::string Shown(const std::string& name, bool pad) {
    if (name.empty()) return "-";
    // The keys players of each language call in their own words (a letter, a digit, F1 or a key
    // rarely bound reads as the system names it). The arrows share their names with the actions.
    // TRANSLATORS: a key of the keyboard, as keyboards of the language call it.
    static const char* const kKeys[] = {texts::TrLater("Up"),     texts::TrLater("Down"),
                                        texts::TrLater("Left"),   texts::TrLater("Right"),
                                        texts::TrLater("Return"), texts::TrLater("Space"),
                                        texts::TrLater("Escape"), texts::TrLater("Backspace"),
                                        texts::TrLater("Tab"),    texts::TrLater("Delete")};
    if (!pad) {
        for (const char* key : kKeys)
            if (name == key) return texts::Tr(key);
        return name;
    }
    // The pad's buttons as printed on it, but the cross of the D-pad, which is said in words.
    struct PadName {
        const char* name;
        const char* shown;
        bool said;
    };
    // TRANSLATORS: a direction of a game pad's cross (D-pad).
    static const PadName kPad[] = {{"a", "A", false},
                                   {"b", "B", false},
                                   {"x", "X", false},
                                   {"y", "Y", false},
                                   {"back", "Back", false},
                                   {"start", "Start", false},
                                   {"leftstick", "L3", false},
                                   {"rightstick", "R3", false},
                                   {"leftshoulder", "LB", false},
                                   {"rightshoulder", "RB", false},
                                   {"dpup", texts::TrLater("D-pad up"), true},
                                   {"dpdown", texts::TrLater("D-pad down"), true},
                                   {"dpleft", texts::TrLater("D-pad left"), true},
                                   {"dpright", texts::TrLater("D-pad right"), true},
                                   {"misc1", "Share", false}};
    for (const PadName& p : kPad)
        if (name == p.name) return p.said ? texts::Tr(p.shown) : std::string(p.shown);
    return name;
}

// A slot number of the controls panel as its action and kind; false when out of range.
bool SlotOf(int slot, InputAction& action, BindingSlot& kind) {
    if (slot < 0 || slot >= static_cast<int>(kBindableActions.size() * 3)) return false;
    action = kBindableActions[static_cast<size_t>(slot / 3)];
    kind = static_cast<BindingSlot>(slot % 3);
    return true;
}

// Moving, tapping and going back must keep a key each, or the keyboard would lock itself out.
bool KeyboardCanStillPlay(const InputBindings& b) {
    for (InputAction a : {InputAction::Up, InputAction::Down, InputAction::Left, InputAction::Right,
                          InputAction::Activate, InputAction::Back})
        if (b.Bound(a, BindingSlot::Key).empty() && b.Bound(a, BindingSlot::KeyAlt).empty()) return false;
    return true;
}

void PlayButtonSound(EnumSounds sound = EnumSounds::BUTTON) {
    if (SoundsManager* s = SoundsManager::Instance()) s->PlaySound(sound, s->m_SoundSourceGamplayClick);
}
} // namespace

void FocusManager::ShowControls(bool show) {
    if (!m_Controls) return;
    PlayButtonSound();
    rebinding_ = -1;
    if (show) vis::Hide(m_KeysHelp);
    ShowBindings();
    m_Controls->SetActive(show);
}

bool FocusManager::CloseOpenPanel() {
    if (m_Controls && m_Controls->activeInHierarchy()) {
        ShowControls(false);
        return true;
    }
    if (m_KeysHelp && m_KeysHelp->activeInHierarchy()) {
        ShowKeysHelp(false);
        return true;
    }
    return false;
}

void FocusManager::ShowBindings() {
    if (!m_ControlSlots) return;
    for (size_t i = 0; i < m_ControlSlots->childCount(); ++i) {
        InputAction action;
        BindingSlot kind;
        if (!SlotOf(static_cast<int>(i), action, kind)) break;
        GameObject* button = m_ControlSlots->child(i);
        const bool waiting = rebinding_ == static_cast<int>(i);
        const bool pad = kind == BindingSlot::Pad;
        if (button->sprite) button->sprite->picture = waiting ? "ui/button_pink" : "ui/button_blue";
        vis::SetText(vis::FirstChild(button),
                     waiting ? (pad ? texts::Tr("Press a button") : texts::Tr("Press a key"))
                             : Shown(bindings_.Bound(action, kind), pad));
    }
}

void FocusManager::OnBtnRebindClick(int slot) {
    InputAction action;
    BindingSlot kind;
    if (!SlotOf(slot, action, kind)) return;
    PlayButtonSound();
    if (rebinding_ == slot) {
        // A second tap on the waiting slot empties it, where the keyboard can do without it.
        InputBindings emptied = bindings_;
        emptied.Bind(action, kind, "");
        if (KeyboardCanStillPlay(emptied)) {
            bindings_ = emptied;
            KeepBindings();
        }
        rebinding_ = -1;
    } else {
        rebinding_ = slot;
    }
    ShowBindings();
}

void FocusManager::OnBtnResetControlsClick() {
    PlayButtonSound();
    bindings_.ResetToDefaults();
    rebinding_ = -1;
    KeepBindings();
    ShowBindings();
}

void FocusManager::KeepBindings() {
    bindings_.Write(Prefs());
    Prefs().Save();
}

bool FocusManager::TakeRebindPress(const ButtonPress& press) {
    InputAction action;
    BindingSlot kind;
    if (!SlotOf(rebinding_, action, kind)) return false;
    const bool padSlot = kind == BindingSlot::Pad;
    if (padSlot != (press.device == PressDevice::Pad)) {
        // A press of the other kind gives up waiting.
        rebinding_ = -1;
        ShowBindings();
        return true;
    }
    InputBindings changed = bindings_;
    if (!changed.Bind(action, kind, press.name) || !KeyboardCanStillPlay(changed)) {
        // A name no slot can hold (the stick, a number key) or one the keyboard cannot spare.
        PlayButtonSound(EnumSounds::REFUSED);
        return true;
    }
    bindings_ = changed;
    rebinding_ = -1;
    KeepBindings();
    ShowBindings();
    PlayButtonSound();
    return true;
}

void FocusManager::ShowKeysHelp(bool show) {
    if (!m_KeysHelp) return;
    if (SoundsManager* s = SoundsManager::Instance())
        s->PlaySound(EnumSounds::BUTTON, s->m_SoundSourceGamplayClick);
    if (show && m_KeysHelpText && m_KeysHelpText->text) m_KeysHelpText->text->text = KeysHelpText();
    // The help takes the controls panel's place, as the panel takes the help's.
    if (show && m_Controls && m_Controls->activeSelf()) {
        rebinding_ = -1;
        vis::Hide(m_Controls);
    }
    // Reading the keys takes a while: a level in play waits paused under the help.
    if (UIManager* ui = UIManager::Instance(); show && ui && ui->InPlay()) ui->OnBtnPause();
    m_KeysHelp->SetActive(show);
}

std::string FocusManager::KeysHelpText() const {
    // The player's own bindings, one action a line: its keys, then its pad button.
    struct Line {
        InputAction action;
        const char* meaning;
    };
    static const Line kLines[] = {
        {InputAction::Up, texts::TrLater("Move the focus up")},
        {InputAction::Down, texts::TrLater("Move the focus down")},
        {InputAction::Left, texts::TrLater("Move the focus left (a slider: lower)")},
        {InputAction::Right, texts::TrLater("Move the focus right (a slider: higher)")},
        {InputAction::Activate, texts::TrLater("Tap what the focus is on")},
        {InputAction::Back, texts::TrLater("Back")},
        {InputAction::Pause, texts::TrLater("Pause the level")},
        {InputAction::Help, texts::TrLater("Show these keys")}};
    std::string text;
    for (const Line& l : kLines) {
        const std::string& key = bindings_.Bound(l.action, BindingSlot::Key);
        const std::string& alt = bindings_.Bound(l.action, BindingSlot::KeyAlt);
        std::string keys = key.empty() ? std::string() : Shown(key, false);
        if (!alt.empty())
            keys = keys.empty()
                       ? Shown(alt, false)
                       : texts::Tr("{key} or {other}", {{"key", keys}, {"other", Shown(alt, false)}});
        const std::string& pad = bindings_.Bound(l.action, BindingSlot::Pad);
        text += texts::Tr(l.meaning) + ":  " + (keys.empty() ? texts::Tr("no key") : keys) +
                (pad.empty() ? "" : ";  " + texts::Tr("pad {button}", {{"button", Shown(pad, true)}})) + "\n";
    }
    text +=
        texts::Tr("1 to 9: the kitchen's stations, left to right") + "\n" +
        texts::Tr(
            "The left stick moves the focus too. A mouse or a touch hides the focus; a key or a pad button "
            "shows it again.");
    return text;
}

void FocusManager::OnPress(const ButtonPress& press) {
    Engine* e = Engine::Current();
    if (!e) return;
    padInUse_ = press.device == PressDevice::Pad;
    pointerUses_ = e->pointerUses();
    const InputAction action = bindings_.ActionOf(press);
    const bool move = action == InputAction::Up || action == InputAction::Down ||
                      action == InputAction::Left || action == InputAction::Right;
    // A held key moves the focus on; it never taps, goes back or picks a station twice.
    if (press.repeat && !(move && RingShown())) return;
    if (rebinding_ >= 0 && m_Controls && m_Controls->activeInHierarchy() && TakeRebindPress(press)) return;
    rebinding_ = -1;
    const bool wasShown = RingShown();
    if (const int station = InputBindings::StationNumberOf(press)) {
        JumpToStation(station);
        return;
    }
    switch (action) {
    case InputAction::Up:
    case InputAction::Down:
    case InputAction::Left:
    case InputAction::Right:
        if (!wasShown) {
            Reveal();
        } else if (GameObject* f = Focused();
                   f && f->slider && (action == InputAction::Left || action == InputAction::Right)) {
            e->NudgeSlider(f, action == InputAction::Left ? -kSliderStep : kSliderStep);
        } else {
            Move(DirectionOf(action));
        }
        break;
    case InputAction::Activate:
        if (wasShown)
            Activate();
        else
            Reveal();
        break;
    case InputAction::Back:
        if (!CloseOpenPanel())
            if (UIManager* ui = UIManager::Instance()) ui->OnBtnBackClick();
        break;
    case InputAction::Pause:
        if (UIManager* ui = UIManager::Instance(); ui && ui->InPlay()) ui->OnBtnPause();
        break;
    case InputAction::Help:
        if (m_KeysHelp) ShowKeysHelp(!m_KeysHelp->activeInHierarchy());
        break;
    default:
        break;
    }
}

bool FocusManager::Reveal() {
    Engine* e = Engine::Current();
    FocusTarget t;
    if (!LiveTargetOf(*e, Focused(), t)) {
        focused_ = nullptr;
        for (auto it = activated_.rbegin(); it != activated_.rend() && !focused_; ++it)
            if (LiveTargetOf(*e, it->get(), t)) focused_ = *it;
    }
    if (!LiveTargetOf(*e, Focused(), t) && LiveTargetOf(*e, m_QuitNo, t)) focused_ = m_QuitNo;
    if (!LiveTargetOf(*e, Focused(), t)) {
        const std::vector<FocusTarget> targets = LiveTargets(*e);
        const int i = NearestToCentre(targets, e->screenWidth, e->screenHeight);
        focused_ = i < 0 ? nullptr : targets[static_cast<size_t>(i)].object;
    }
    shown_ = Focused() != nullptr;
    PlaceRing();
    return shown_;
}

void FocusManager::Move(FocusDirection dir) {
    Engine* e = Engine::Current();
    FocusTarget from;
    if (!LiveTargetOf(*e, Focused(), from)) {
        Reveal();
        return;
    }
    const std::vector<FocusTarget> targets = LiveTargets(*e);
    const int i = NearestInDirection(targets, from, dir);
    if (i >= 0) focused_ = targets[static_cast<size_t>(i)].object;
    PlaceRing();
}

void FocusManager::Activate() {
    Engine* e = Engine::Current();
    FocusTarget t;
    if (!LiveTargetOf(*e, Focused(), t)) {
        Reveal();
        return;
    }
    // Remembered, so that the focus comes back here when what this opens is closed.
    activated_.erase(std::remove(activated_.begin(), activated_.end(), focused_), activated_.end());
    if (activated_.size() >= kActivatedKept) activated_.erase(activated_.begin());
    activated_.push_back(focused_);
    // The pointer's own path: the hit test at the point gives the tap to the focused thing.
    e->DeliverTap({t.x, t.y});
    PlaceRing();
}

void FocusManager::JumpToStation(int number) {
    UIManager* ui = UIManager::Instance();
    if (!ui || !ui->TakesKitchenTaps()) return;
    Engine* e = Engine::Current();
    std::vector<FocusTarget> stations;
    for (const FocusTarget& t : FocusTargets(*e))
        if (IsStation(t.object)) stations.push_back(t);
    // Screen order: left to right, and top to bottom where two share a column.
    std::stable_sort(stations.begin(), stations.end(), [](const FocusTarget& a, const FocusTarget& b) {
        if (std::fabs(a.centreX() - b.centreX()) > 1) return a.centreX() < b.centreX();
        return a.centreY() < b.centreY();
    });
    if (number < 1 || static_cast<size_t>(number) > stations.size()) return;
    if (Shaded(stations[static_cast<size_t>(number - 1)].object)) return;
    focused_ = stations[static_cast<size_t>(number - 1)].object;
    shown_ = true;
    PlaceRing();
}

void FocusManager::Update() {
    Engine* e = Engine::Current();
    if (!e) return;
    if (e->pointerUses() != pointerUses_) {
        pointerUses_ = e->pointerUses();
        shown_ = false;
        padInUse_ = false;
    }
    // The ring breathes to catch the eye, unless the player asked for less motion.
    pulse_ = GlobalInfo::g_ReducedMotion ? 0 : pulse_ + Time::deltaTime() * kPulseSpeed;
    if (pulse_ > 6.2831853f) pulse_ -= 6.2831853f;
    PlaceRing();
}

void FocusManager::PlaceRing() {
    if (!m_Ring) return;
    Engine* e = Engine::Current();
    FocusTarget t;
    const bool show = e && shown_ && LiveTargetOf(*e, Focused(), t) && m_Ring->parent();
    if (show != m_Ring->activeSelf()) m_Ring->SetActive(show);
    GameObject* on = show ? Focused() : nullptr;
    if (on != pathOf_.get() || (!on && !m_FocusedPath.empty())) {
        pathOf_ = on;
        m_FocusedPath = on ? on->Path() : "";
    }
    if (!show) return;
    // The target's bounds in the ring's parent's units (y up).
    const Affine toParent = m_Ring->parent()->WorldMatrix().Inverse();
    const float h = e->screenHeight;
    const Vec3 a = toParent.Apply({t.left, h - t.bottom, 0}), b = toParent.Apply({t.right, h - t.top, 0});
    const float cx = (a.x + b.x) / 2, cy = (a.y + b.y) / 2;
    const float out = m_Padding + kPulseUnits * (0.5f + 0.5f * std::sin(pulse_));
    const float hw = std::max(std::fabs(b.x - a.x) / 2, kCornerHalf) + out;
    const float hh = std::max(std::fabs(b.y - a.y) / 2, kCornerHalf) + out;
    m_Ring->localPosition = {cx, cy, 0};
    // Corners in order: top-left, top-right, bottom-right, bottom-left; each piece is the top-left
    // one turned, its outer corner on the ring's.
    const float sx[] = {-1, 1, 1, -1}, sy[] = {1, 1, -1, -1}, turn[] = {0, -90, 180, 90};
    for (size_t i = 0; i < 4 && i < m_Ring->childCount(); ++i) {
        GameObject* corner = m_Ring->child(i);
        corner->localPosition = {sx[i] * (hw - kCornerHalf), sy[i] * (hh - kCornerHalf), 0};
        corner->localRotation = {0, 0, turn[i]};
    }
}
