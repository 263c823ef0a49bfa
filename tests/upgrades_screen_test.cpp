// The upgrades screen's "Not enough diamonds!" notice stays inside the screen's panel through
// every frame of its pulse, at every screen shape.
#include "ShippedGame.h"
#include "platform/View.h"
#include "screens/UIManager.h"

#include <gtest/gtest.h>

// Starts the game once per screen shape, opens the upgrades menu, presses a row that cannot be
// paid for, then steps frame by frame while the notice pulses. In every frame the notice's screen
// rectangle must lie inside the panel's, less a margin for the frame.
TEST(UpgradesScreen, TheRefusedBuysNoticeFitsItsPanelThroughItsPulse) {
    struct Shape {
        float w, h;
    };
    // Wide, 4:3, extra-wide and upright screens, since the layout may scale differently on each.
    for (Shape s : {Shape{1280, 720}, Shape{1024, 768}, Shape{2520, 1080}, Shape{720, 1280}}) {
        TempDir save;
        GameOptions options = SeededShippedGame(save, 1);
        options.screenWidth = s.w;
        options.screenHeight = s.h;
        GameApp app(options);
        std::string error;
        ASSERT_TRUE(app.Start(error)) << error;
        Engine& e = app.engine();
        PlaySeconds(e, 3.2f);
        UIManager* ui = UIManager::Instance();
        ASSERT_NE(ui, nullptr);
        ui->SelectRestaurant(static_cast<int>(EnumRestaurantNames::DONUT));
        ui->SelectMenu(static_cast<int>(EnumMenus::Upgrades));
        PlaySeconds(e, 1);
        GameObject* notice = ui->m_UpgradeInsufficientBalance;
        ASSERT_NE(notice, nullptr);
        const GameObject* panel = notice->parent();
        ASSERT_NE(panel, nullptr);
        ui->OnUpgradeClick(0); // no diamonds: refused
        ASSERT_TRUE(notice->activeInHierarchy());
        // The panel's frame is about 4 % of its size on each side.
        LocalRect p = ScreenBoundsOf(panel, e.mainCamera(), e.screenWidth, e.screenHeight);
        // The margin follows the panel's size on screen: a panel 1000 wide keeps 40 clear on
        // either side.
        const float mx = 0.04f * (p.x1 - p.x0), my = 0.04f * (p.y1 - p.y0);
        float largest = 0;
        // Ends when the notice hides itself, or after 100 frames, about 1.7 s, if it does not.
        for (int frame = 0; frame < 100 && notice->activeInHierarchy(); ++frame) {
            LocalRect n = ScreenBoundsOf(notice, e.mainCamera(), e.screenWidth, e.screenHeight);
            largest = std::max(largest, notice->localScale.x);
            EXPECT_GE(n.x0, p.x0 + mx) << s.w << "x" << s.h << " frame " << frame;
            EXPECT_LE(n.x1, p.x1 - mx) << s.w << "x" << s.h << " frame " << frame;
            EXPECT_GE(n.y0, p.y0 + my) << s.w << "x" << s.h << " frame " << frame;
            EXPECT_LE(n.y1, p.y1 - my) << s.w << "x" << s.h << " frame " << frame;
            e.Step(1.0f / 60);
        }
        // Without this the test would also pass if the notice never grew or vanished at once,
        // having checked nothing of the pulse.
        EXPECT_GT(largest, 2.0f) << "the pulse was seen at its largest";
    }
}
