// Keeps the in-play HUD clear of the customers' order bubbles and patience bars at every screen
// shape. The HUD's elements are grouped by the point they are anchored to (a top corner, say); a
// group keeps its authored layout where it clears every bubble, and where a wide screen's closer
// camera brings the bubbles up into it, the group is scaled down about its anchor just enough to
// clear them (and the other groups).
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/View.h"

#include <vector>

class HudLayout : public Component {
    SO_COMPONENT(HudLayout)
public:
    static HudLayout* Instance();

    GameObject* m_Hud = nullptr; // its children are the HUD's elements
    float m_MinScale = 0.5f;     // a group is never drawn smaller than this
    float m_Margin = 6;          // UI units kept between the HUD and a bubble

    SO_FIELDS(m_Hud, m_MinScale, m_Margin)

    void Start() override;
    // Lays the HUD out again when the screen's shape or the set of shown elements has changed.
    void Update() override;
    // Lays the HUD out for the screen as it is now.
    void LayOut();

    // Where, in screen pixels (bottom-left origin), the order bubble and the patience bar of a
    // customer standing at each order point are drawn.
    std::vector<LocalRect> BubbleAreas() const;

private:
    struct Authored {
        GameObject* element;
        Vec3 position, scale;
    };
    // The authored place of each element, taken once; layouts scale from it.
    std::vector<Authored> authored_;
    // A customer's order bubble and patience bar around the customer's own position (world units).
    std::vector<LocalRect> cartAreas_;
    float laidOutWidth_ = -1, laidOutHeight_ = -1;
    std::vector<bool> laidOutShown_;
};
