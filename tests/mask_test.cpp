// A UI rectangle that masks its children: taps reach its descendants only inside it.
#include "platform/Engine.h"
#include "platform/View.h"

#include <gtest/gtest.h>

namespace {
GameObject* UiBox(Scene& s, const char* name, GameObject* parent, Vec3 pos, Vec2 size) {
    GameObject* o = s.CreateObject(name, parent);
    o->isUI = true;
    o->localPosition = pos;
    o->rectSize = size;
    o->button = std::make_unique<Button>();
    return o;
}
} // namespace

TEST(UiMask, TapsReachMaskedChildrenOnlyInsideTheMask) {
    Engine engine;
    engine.screenWidth = 1920, engine.screenHeight = 1080; // one UI unit a pixel
    Scene& s = engine.scene();
    GameObject* canvas = s.CreateObject("Canvas");
    canvas->isUI = true;
    GameObject* panel = UiBox(s, "Panel", canvas, {0, 0, 0}, {400, 400});
    GameObject* strip = s.CreateObject("Strip", panel);
    strip->isUI = true;
    GameObject* inside = UiBox(s, "Inside", strip, {0, 0, 0}, {100, 100});
    GameObject* across = UiBox(s, "Across", strip, {200, 0, 0}, {100, 100}); // half outside
    GameObject* beyond = UiBox(s, "Beyond", strip, {600, 0, 0}, {100, 100});
    engine.ApplyScreen();
    struct Case {
        float dx, dy;       // from the screen's centre
        GameObject* masked; // what a masking panel lets the tap reach
        GameObject* open;   // what it reaches without the mask
    };
    const Case cases[] = {
        {0, 0, inside, inside},    {180, 0, across, across}, {230, 0, nullptr, across},
        {600, 0, nullptr, beyond}, {0, 190, panel, panel},   {0, 230, nullptr, nullptr},
    };
    for (bool masks : {true, false}) {
        panel->masksChildren = masks;
        for (const Case& c : cases) {
            GameObject* hit = HitTest(s, nullptr, 960 + c.dx, 540 + c.dy, 1920, 1080);
            GameObject* want = masks ? c.masked : c.open;
            EXPECT_EQ(hit, want) << (masks ? "masked" : "open") << " at " << c.dx << "," << c.dy << ": "
                                 << (hit ? hit->name : "nothing");
        }
    }
    // The strip glides to its next page: what comes into the mask takes taps, what leaves it none.
    panel->masksChildren = true;
    strip->localPosition = {-600, 0, 0};
    EXPECT_EQ(HitTest(s, nullptr, 960, 540, 1920, 1080), beyond);
    EXPECT_EQ(HitTest(s, nullptr, 960 - 600, 540, 1920, 1080), nullptr);
}
