// Sits on each tappable kitchen sprite and carries what a tap on it means.
#pragma once

#include "kitchen/KitchenTypes.h"
#include "platform/Component.h"

class ClickOnSprite : public Component {
    SO_COMPONENT(ClickOnSprite)
public:
    enumInputTypes m_EnumInputType{};
    EnumClickIds m_EnumClickID{};
    EnumFoodItems m_FoodItemType{};
    EnumIngredients m_EnumIngredientType{};
    EnumRestaurantNames m_RestaurnatName{};
    Vec3 m_Scale;

    SO_FIELDS(m_EnumInputType, m_EnumClickID, m_FoodItemType, m_EnumIngredientType, m_RestaurnatName, m_Scale)

    void Start() override;
    // The tap procedure.
    void OnTap() override;

private:
    // A tap can come before the first Start (the frame's taps run first); the scale is then
    // captured at that tap, before the press animation changes it.
    void CaptureScale();
    // A refused tap: the sprite wobbles about its rest angle (with reduced motion it keeps still
    // and shows the refusal mark over it instead) and a soft refusal sounds.
    void Shake();
    void ShowRefusedMark();
    static constexpr const char* kRefusedMark = "RefusedMark";
    double markShownAt_ = -1;
    static constexpr float kShakeSeconds = 0.45f;
    static constexpr float kShakeDegrees = 16;
    bool scaleCaptured_ = false;
    Vec3 restRotation_;
};
