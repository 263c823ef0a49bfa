// Every badge that shows the player's diamonds holds the largest balance on one line inside its box.
#include "ShippedGame.h"
#include "kitchen/ResturantManager.h"
#include "platform/View.h"
#include "save/GlobalInfo.h"
#include "screens/UIManager.h"

#include <gtest/gtest.h>

#include <climits>

namespace {
// The badge's count text and the box it sits in: the text shrinks to its rectangle, which lies
// inside the box, and it shows the balance.
void ExpectFits(Engine& e, const GameObject* count, const std::string& shown) {
    ASSERT_NE(count, nullptr);
    ASSERT_TRUE(count->text);
    EXPECT_EQ(count->text->text, shown) << count->Path();
    EXPECT_TRUE(count->text->shrinkToFit) << count->Path();
    const GameObject* box = count->parent();
    ASSERT_NE(box, nullptr);
    LocalRect t = ScreenBoundsOf(count, e.mainCamera(), e.screenWidth, e.screenHeight);
    LocalRect b = ScreenBoundsOf(box, e.mainCamera(), e.screenWidth, e.screenHeight);
    EXPECT_GE(t.x0, b.x0 - 0.5f) << count->Path();
    EXPECT_LE(t.x1, b.x1 + 0.5f) << count->Path();
    // Room for five digits (0.7 of the font size each) before the count gets smaller.
    const float pixelsPerUnit = (t.y1 - t.y0) / count->rectSize.y;
    EXPECT_GE(t.x1 - t.x0, 5 * 0.7f * count->text->fontSize * pixelsPerUnit) << count->Path();
}
} // namespace

TEST(DiamondBadges, TheLargestBalanceFitsEveryBadge) {
    TempDir save;
    GameAtSelection game(SeededShippedGame(save, 1));
    ASSERT_TRUE(game.started) << game.error;
    Engine& e = game.engine();
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    ui->SetDiamonds(INT_MAX);
    ASSERT_EQ(GlobalInfo::g_Diamonds, INT_MAX);
    const std::string shown = std::to_string(INT_MAX);

    ui->SelectMenu(static_cast<int>(EnumMenus::ResturantSelection));
    PlaySeconds(e, 0.5f);
    ExpectFits(e, ui->m_TxtDiamondsMainMenu, shown);

    ui->SelectRestaurant(static_cast<int>(EnumRestaurantNames::DONUT));
    ui->SelectMenu(static_cast<int>(EnumMenus::Upgrades));
    PlaySeconds(e, 0.5f);
    ExpectFits(e, ui->m_TxtUpgradeBalance, shown);

    ui->SelectMenu(static_cast<int>(EnumMenus::LevelSelection));
    ui->SelectLevel(0);
    PlaySeconds(e, 4);
    ui->SelectDialogueBoxLevelFailed(1);
    PlaySeconds(e, 0.5f);
    ExpectFits(e, ui->m_TxtBalanceLevelFailedDlg, shown);
}
