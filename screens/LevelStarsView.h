// Shows the grade of levels: the stars of the level just completed, popping in one by one on
// the level-complete panel with a chime each, and the best stars under each level button.
#pragma once

#include "platform/Component.h"

class LevelStarsView : public Component {
    SO_COMPONENT(LevelStarsView)
public:
    static LevelStarsView* Instance();

    GameObject* m_LevelCompleteStars = nullptr; // a row whose children are the three stars
    GameObject* m_TxtLevelCompleteSummary = nullptr;
    GameObject* m_LevelStarsTemplate = nullptr; // the row copied under each level button
    int32_t m_StarsShown = 0;                   // stars of the level just completed
    // The badge copied onto the corner of each level button won only in assist mode.
    GameObject* m_AssistMarkTemplate = nullptr;

    SO_FIELDS(m_LevelCompleteStars, m_TxtLevelCompleteSummary, m_LevelStarsTemplate, m_StarsShown,
              m_AssistMarkTemplate)

    // Grades the selected level from how it was played, keeps the grade as the level's best (the
    // caller saves) and counts the stars up on the panel.
    void ShowLevelComplete();
    // Puts each level's best stars under its button in the level selection of the selected
    // restaurant, in a copy of the template row named "Stars" made under each button, and the
    // assist badge ("Assisted") on the levels won only in assist mode.
    void ShowLevelButtons();

    static constexpr float kFirstStarDelay = 0.45f; // seconds after the panel opens
    static constexpr float kStarGap = 0.35f;        // seconds between two stars

private:
    void ChimeStar();
};
