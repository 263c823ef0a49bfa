/*
 * Takes a tap on a kitchen sprite from the first checks to the feedback the player sees. The tap
 * passes the tutorial and dialog checks, goes to InputManager with the sprite's authored ids, and
 * ends in a press animation with a click sound, in a shake, or in nothing. Both animations work
 * from the rest scale and rotation captured once at the start, so quick repeated taps do not add
 * up.
 */
#include "kitchen/ClickOnSprite.h"

#include "audio/SoundsManager.h"
#include "kitchen/InputManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "save/Motion.h"
#include "screens/FocusManager.h"
#include "screens/UIManager.h"
#include "tutorial/TutorialManager.h"

#include <algorithm>

void ClickOnSprite::Start() { CaptureScale(); }

// The flag makes later calls return at once, so a scale read halfway through a press animation
// cannot become the rest scale. The captured scale replaces whatever value m_Scale was loaded
// with.
void ClickOnSprite::CaptureScale() {
    if (scaleCaptured_) return;
    m_Scale = gameObject()->localScale;
    restRotation_ = gameObject()->localRotation;
    scaleCaptured_ = true;
}

void ClickOnSprite::Shake() {
    GameObject* self = gameObject();
    self->localRotation = restRotation_;
    if (motion::Reduced()) {
        ShowRefusedMark();
    } else {
        // Tipped to one side, it swings back through its rest angle a few times and settles there.
        Tweens::Rotate(self, restRotation_, kShakeSeconds)
            .From(restRotation_ + Vec3{0, 0, kShakeDegrees})
            .SetEase(Ease::OutElastic);
    }
    if (SoundsManager* s = SoundsManager::Instance())
        s->PlaySound(EnumSounds::REFUSED, s->m_SoundSourceGamplayClick);
    FocusManager::Rumble(0.35f, 0.15f);
}

void ClickOnSprite::ShowRefusedMark() {
    GameObject* self = gameObject();
    Engine* e = Engine::Current();
    if (!e || !self->sprite) return;
    GameObject* mark = self->Find(kRefusedMark);
    // The mark is created on the first refusal and found by name as a child afterwards, so later
    // refusals reuse it.
    if (!mark) {
        mark = e->scene().CreateObject(kRefusedMark, self);
        mark->sprite = std::make_unique<Sprite>();
        mark->sprite->picture = "kitchen/refused_mark";
        // Sized from the shorter side to fit narrow sprites: a 2 by 1 sprite gets a mark of 0.55
        // by 0.55.
        const float side = 0.55f * std::min(self->sprite->size.x, self->sprite->size.y);
        mark->sprite->size = {side, side};
        mark->sprite->sortingOrder = std::min(Sprite::kMaxSortingOrder, self->sprite->sortingOrder + 40);
    }
    mark->localPosition = {0, 0, 0};
    mark->SetActive(true);
    // The time identifies this showing. With refusals at 10.0 and 10.2, the first callback at
    // 10.45 finds 10.2 stored and leaves the mark; the second hides it at 10.65.
    markShownAt_ = e->time;
    const double shownAt = markShownAt_;
    InvokeLater(
        this,
        [this, shownAt] {
            if (markShownAt_ != shownAt) return; // a later refusal shows it longer
            if (GameObject* m = gameObject()->Find(kRefusedMark)) m->SetActive(false);
        },
        kShakeSeconds);
}

void ClickOnSprite::OnTap() {
    CaptureScale();
    UIManager* ui = UIManager::Instance();
    // During a tutorial step only the step's own object counts, and its tap ends the step.
    if (ui && ui->InTutorialStep()) {
        TutorialManager* tutorial = TutorialManager::Instance();
        if (!tutorial || !tutorial->MatchClickedItem(gameObject())) return;
        tutorial->EndTutorialSpriteObject();
    }
    Log::Info("Sprite Clicked");
    if (ui && ui->DialogOpen()) return;

    InputManager* input = InputManager::Instance();
    if (!input) return;
    if (!input->InputHandler(m_EnumInputType, m_EnumClickID, m_FoodItemType, m_EnumIngredientType,
                             m_RestaurnatName)) {
        // A false result also covers taps that were not meant for the kitchen and burned food
        // thrown away; those get no shake.
        if (input->LastTapRefused()) Shake();
        return;
    }
    GameObject* self = gameObject();
    self->localScale = m_Scale;
    if (motion::Reduced())
        Tweens::Scale(self, m_Scale, 0.15f).From(m_Scale * 0.9f).SetEase(Ease::OutSine); // a short press
    else
        Tweens::Scale(self, m_Scale, 0.5f).From({0.5f, 0.95f, 1.0f}).SetEase(Ease::OutElastic);
    if (SoundsManager* s = SoundsManager::Instance())
        s->PlaySound(EnumSounds::GAMEPLAY_CLICK, s->m_SoundSourceGamplayClick);
}
