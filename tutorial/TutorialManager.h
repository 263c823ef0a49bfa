// Shows a tutorial level's steps one at a time: freezes play, darkens the screen, lifts the
// step's sprite and the tutorial order, and points at the object to tap.
#pragma once

#include "platform/Component.h"
#include "platform/Tween.h"
#include "screens/ScreenState.h"
#include "tutorial/LiftedSprites.h"
#include "tutorial/TutorialObject.h"

#include <vector>

class Restaurant;

class TutorialManager : public Component {
    SO_COMPONENT(TutorialManager)
public:
    SO_OPERATIONS(EndTutorialSpriteObject, PlanIntroductions, StationChanged)
    static TutorialManager* Instance();

    GameObject* m_BlackBGLayer = nullptr;
    GameObject* m_Hand = nullptr;
    GameObject* m_OrderCartCircle = nullptr;
    int32_t m_TutorialLayerOrder = 500;
    int32_t m_OldSpriteObjectLayerOrder = 0;
    EnumMenus m_LastMenuOpened = EnumMenus::Loading;
    float m_CheckTutorialTimer = 0;
    // The caption bar shown with a step and its text; the pause button, drawn dimmed during a step.
    GameObject* m_TutorialCaption = nullptr;
    GameObject* m_TxtTutorialCaption = nullptr;
    GameObject* m_BtnPause = nullptr;
    // The level's introductions of food it offers for the first time, shown one at a time once
    // its own tutorial (if any) is over; each is a step like a tutorial step.
    std::vector<TutorialObject> m_Introductions;
    // The level's introductions of kinds of station it has for the first time: each is shown when
    // a station of its kind holds its food ready, pointing at that station.
    std::vector<TutorialObject> m_StationIntroductions;
    // The lesson of throwing food away (a double tap), once per restaurant: the step last shown.
    TutorialObject m_DiscardLesson;

    SO_FIELDS(m_BlackBGLayer, m_Hand, m_OrderCartCircle, m_TutorialLayerOrder, m_OldSpriteObjectLayerOrder,
              m_LastMenuOpened, m_CheckTutorialTimer, m_TutorialCaption, m_TxtTutorialCaption, m_BtnPause,
              m_Introductions, m_StationIntroductions, m_DiscardLesson)

    void Update() override;

    enumInputTypes CheckNextTutorialObjectGamplay();
    void StartTutorialSpriteObject(const TutorialObject& TO);
    bool MatchClickedItem(GameObject* ClickedObject);
    void EndTutorialSpriteObject();
    // Plans the selected level's introductions; the level calls it before it takes out what it
    // does not offer. A level whose introductions were all shown once ("DONUT4Introduced") has none.
    void PlanIntroductions();
    // Shows a station's introduction or the discard lesson that waits for the kitchen as it is now.
    // Each frame checks them; a station that has just finished or burnt also calls it at once, so
    // that a tap in the same frame cannot take the food away before the step shows.
    void StationChanged();
    // The object whose tap ends the introduction showing now, if one shows.
    GameObject* ShowingIntroductionTarget() const;

    static constexpr float kIntroductionDelay = 1.0f; // seconds of play before each introduction

private:
    // What shows now besides the level's own tutorial steps.
    enum class Showing { Tutorial, Food, Station, Discard };

    // Shows or hides what a step adds around the lifted sprite: the caption, the order bubble
    // lifted with its contents, the dimmed pause button.
    void ShowStepExtras(const TutorialObject& TO, GameObject* cart);
    void HideStepExtras();

    // Shows an introduction: the dark layer, the lifted sprite, the hand, the caption.
    void StartIntroduction();
    // Shows the first station introduction whose station holds its food ready, if any.
    void StartStationIntroduction();
    // Shows the discard lesson when food has burnt or a dish holds what nobody waiting wants.
    void StartDiscardLesson();
    // Shows an introduction or the lesson: freezes play, lifts the target, points, captions.
    void ShowIntroduction(Showing what, const TutorialObject& step);
    // The introduction or lesson showing now, if one does.
    const TutorialObject* ShowingIntroduction() const;
    void PlanStationIntroductions(Restaurant& r, const std::vector<EnumIngredients>& fresh);
    void EndIntroduction();
    // Stores that the level's introductions were all shown.
    void MarkIntroduced();
    void PointHandAt(GameObject* target);

    TweenHandle handTween_;
    Showing showing_ = Showing::Tutorial; // Tutorial: no introduction or lesson shows
    bool discardTaught_ = true;           // the restaurant's discard lesson was shown once
    float introTimer_ = 0;
    LiftedSprites lifted_; // what the showing step or introduction lifted above the dark layer
};
