// The shipped kitchens fit every screen shape: whatever the player taps lies inside the area the
// camera shows at all aspect ratios of its zoom table (|y| <= 5 on wide screens, |x| within the
// half-width of a 3:2 screen).
#include "TestSupport.h"
#include "app/GameApp.h"
#include "kitchen/ResturantManager.h"
#include "platform/View.h"

#include <gtest/gtest.h>

namespace {
constexpr float kHalfWidth = 9.6f, kHalfHeight = 4.95f, kSlack = 0.01f;

void CheckTree(const GameObject* o, const std::string& restaurant) {
    if (o->sprite && o->sprite->collider) {
        Affine m = o->WorldMatrix();
        LocalRect r = RectOf(o);
        for (Vec3 corner : {Vec3{r.x0, r.y0}, Vec3{r.x1, r.y0}, Vec3{r.x0, r.y1}, Vec3{r.x1, r.y1}}) {
            Vec3 w = m.Apply(corner);
            EXPECT_LE(std::fabs(w.x), kHalfWidth + kSlack) << restaurant << ": " << o->Path();
            EXPECT_LE(std::fabs(w.y), kHalfHeight + kSlack) << restaurant << ": " << o->Path();
        }
    }
    for (size_t i = 0; i < o->childCount(); ++i) CheckTree(o->child(i), restaurant);
}
} // namespace

TEST(ShippedKitchens, EverythingTappableIsOnScreenAtEveryAspect) {
    GameOptions options;
    options.contentDir = ShippedContent();
    GameApp app(options);
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    auto* rm = app.engine().scene().FindComponent<ResturantManager>();
    ASSERT_NE(rm, nullptr);
    ASSERT_EQ(rm->m_Resturants.size(), 4u);
    for (Restaurant* r : rm->m_Resturants) {
        ASSERT_NE(r, nullptr);
        CheckTree(r->gameObject(), EnumName(r->m_ResturantName));
    }
}
