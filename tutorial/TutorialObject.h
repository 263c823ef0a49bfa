// One tutorial step: the object the player must tap next.
#pragma once

#include "kitchen/KitchenEnums.h"
#include "platform/GameObject.h"

#include <string>

struct TutorialObject {
    enumInputTypes m_Type{};
    GameObject* m_SpriteObj = nullptr;     // the sprite lifted above the dark layer and pointed at
    GameObject* m_ObjectToClick = nullptr; // the object whose tap ends the step
    std::string m_Caption;                 // one line shown with the step: what to tap and why

    SO_FIELDS(m_Type, m_SpriteObj, m_ObjectToClick, m_Caption)
    // Not authored: a step the game makes itself carries its caption already in the player's
    // language; an authored caption is English and is translated when it is shown.
    bool captionTranslated = false;
};
