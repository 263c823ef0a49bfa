// The kitchen needs a landscape screen: in a portrait one its stations would be a thin band too
// small to tap. While the kitchen is in view on a screen taller than wide, a prompt covers it and
// asks to turn the phone (or widen the window); a level in play is paused first, so that nothing
// of it runs on unseen. Turned back, the prompt goes and the pause panel waits for the player.
#pragma once

#include "platform/Component.h"

class TurnPrompt : public Component {
    SO_COMPONENT(TurnPrompt)
public:
    static TurnPrompt* Instance();

    GameObject* m_Prompt = nullptr; // a full-screen panel drawn over everything

    SO_FIELDS(m_Prompt)

    void Update() override;

    // The screen is taller than wide while a restaurant's kitchen is shown.
    static bool KitchenNeedsTurning();
};
