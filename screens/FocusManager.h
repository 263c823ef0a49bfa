// Playing without a pointer: keys and pad buttons move a focus ring between the things of the
// screen a tap would reach, and activating it taps the focused thing through the real hit test at
// its point, exactly as the pointer would (same procedure, refusals and answers). Back and pause are
// the game's own back and pause. Using the pointer hides the ring; the next key or pad press shows it
// again (that first press only shows it). The keys' help overlay and the pad's rumble live here too.
#pragma once

#include "platform/ButtonPress.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "screens/FocusTargets.h"
#include "screens/InputBindings.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The actions that move the focus, each with the direction it moves it in.
inline constexpr std::pair<InputAction, FocusDirection> kFocusMoves[] = {
    {InputAction::Up, FocusDirection::Up},
    {InputAction::Down, FocusDirection::Down},
    {InputAction::Left, FocusDirection::Left},
    {InputAction::Right, FocusDirection::Right}};

class FocusManager : public Component {
    SO_COMPONENT(FocusManager)
public:
    static FocusManager* Instance();

    GameObject* m_Ring = nullptr;     // four corner pieces drawn over everything, moved onto the focus
    GameObject* m_KeysHelp = nullptr; // the overlay listing the keys and pad buttons
    GameObject* m_KeysHelpText = nullptr;
    GameObject* m_Controls = nullptr;     // the panel where bindings are changed
    GameObject* m_ControlSlots = nullptr; // its slot buttons, three per action in the actions' order
    GameObject* m_BtnRumble = nullptr;    // the settings' rumble switch (its icon shows on or off)
    GameObject* m_QuitNo = nullptr;       // the quit question's harmless answer: the ring starts there
    float m_Padding = 10;                 // UI units between a target's bounds and the ring
    std::string m_FocusedPath;            // run-time: the scene path of what the ring is on, or ""

    SO_FIELDS(m_Ring, m_KeysHelp, m_KeysHelpText, m_Controls, m_ControlSlots, m_BtnRumble, m_QuitNo,
              m_Padding, m_FocusedPath)
    SO_OPERATIONS(ShowKeysHelp, OnBtnRumbleClick, RingShown, ShowControls, OnBtnRebindClick,
                  OnBtnResetControlsClick, Rebinding)

    void Start() override;
    void Update() override;

    // A key or pad press (the engine hands every one here).
    void OnPress(const ButtonPress& press);
    // Opens (true) or closes the keys' help overlay.
    void ShowKeysHelp(bool show);
    // The settings' rumble switch: on or off, stored under Rumble.
    void OnBtnRumbleClick();
    // Opens (true) or closes the controls panel.
    void ShowControls(bool show);
    // Closes the controls panel or else the keys' help, whichever shows; false when neither did.
    bool CloseOpenPanel();
    // A slot of the controls panel (action index x 3 + 0 key, 1 second key, 2 pad button): the
    // next key (or pad button) pressed goes into it, a press of the other kind cancels. Tapped
    // again while it waits, it is emptied.
    void OnBtnRebindClick(int slot);
    void OnBtnResetControlsClick();
    // The slot waiting for its press, or -1.
    int Rebinding() const { return rebinding_; }
    bool RingShown() const;
    // The help overlay's text: what each action does and the keys and pad button it is bound to.
    std::string KeysHelpText() const;
    // The focused object, or nullptr.
    GameObject* Focused() const { return focused_.get(); }

    // Shakes the pad for a refused tap or a walk-out, when a pad is what the player uses and the
    // switch is on.
    static void Rumble(float strength, float seconds);

private:
    void Move(FocusDirection dir);
    void Activate();
    void JumpToStation(int number);
    // Shows the ring on the focused thing if it can still be reached, else on the latest thing
    // activated that can be reached again (the button that opened a dialog now closed), else on the
    // quit question's "no" when it is asked (two presses of the activate key never quit), else on
    // the one nearest the screen's centre; false when the screen has nothing to focus.
    bool Reveal();
    void PlaceRing();
    void ShowRumbleSwitch();
    void ShowBindings();
    // The waiting slot takes the press; true when the press was the slot's (taken or refused).
    bool TakeRebindPress(const ButtonPress& press);
    void KeepBindings();
    bool RumbleOn() const;

    InputBindings bindings_;
    ObjectHandle focused_;
    ObjectHandle pathOf_;                 // what m_FocusedPath names
    std::vector<ObjectHandle> activated_; // the latest things activated, the newest last
    bool shown_ = false;
    int rebinding_ = -1;
    bool padInUse_ = false;
    uint64_t pointerUses_ = 0;
    float pulse_ = 0;
};
