// How a level ends when success and failure meet: a level that reached its target is won, and no
// failure dialog may open over it or charge for a continuation of it.
#include "CustomersFixture.h"

#include <gtest/gtest.h>

namespace {
constexpr auto DONUT = EnumFoodItems::DONUT;

// The failure dialog's panel and its three offers, as the scene authors them.
void AddFailureDialog(LevelScene& s) {
    Scene& scene = s.engine.scene();
    GameObject* panel = scene.CreateObject("PnlLevelFailed");
    panel->isUI = true;
    panel->SetActive(false);
    s.ui->m_PnlDialoguesBoxesLevelFailed = panel;
    s.ui->m_DlgOutOfTime = scene.CreateObject("DlgOutOfTime", panel);
    s.ui->m_DlgOutOfCustomer = scene.CreateObject("DlgOutOfCustomer", panel);
    s.ui->m_DlgCustomerMissed = scene.CreateObject("DlgCustomerMissed", panel);
}

// Serves customer 0 at order point 0 as the one that reaches a target of one.
Customer* ServeTheLastNeeded(LevelScene& s) {
    s.level().m_CustomersToServed = 1;
    Customer* c = s.Waiting(0, CS::HAPPY, 1, {Food(DONUT, {})}, 0);
    c->m_PlayOnceHappy = true;
    return c;
}
} // namespace

TEST(LevelEnd, AFailureDueAfterTheTargetWasReachedOpensNoDialogAndTheLevelCompletes) {
    // Each failure comes due in the two seconds between the serve that reached the target and that
    // customer turning back.
    struct Case {
        const char* what;
        enumLevelTask task;
    };
    const Case cases[] = {
        {"the time runs out", enumLevelTask::CompleteInTime},
        {"a customer storms off at the allowed misses", enumLevelTask::DontMissCustomer},
    };
    for (const Case& k : cases) {
        LevelScene s;
        AddFailureDialog(s);
        s.level().m_LevelTask = k.task;
        s.level().m_TimeToCompleteLevel = 1.0f;
        s.level().m_NumberOfCustomersCanBeMissed = 1;
        s.lm->m_DiamondsEarned = 4;
        ServeTheLastNeeded(s);
        if (k.task == enumLevelTask::DontMissCustomer)
            s.Waiting(1, CS::WAITING_SAD, 9.5f, {Food(DONUT, {})}, 1)->m_WaitingTimeMax = 10;
        const int diamonds = GlobalInfo::g_Diamonds;
        bool dialogSeen = false;
        for (int tick = 0; tick < 60; ++tick) {
            s.Step(0.1f);
            dialogSeen =
                dialogSeen || s.ui->DialogOpen() || s.ui->m_PnlDialoguesBoxesLevelFailed->activeSelf();
        }
        EXPECT_FALSE(dialogSeen) << k.what;
        EXPECT_EQ(s.ui->m_SelectedMenu, EnumMenus::LevelComplete) << k.what;
        EXPECT_EQ(GlobalInfo::g_Diamonds, diamonds + 4) << k.what;
    }
}

TEST(LevelEnd, AFailureDialogOpenWhenTheLevelCompletesClosesWithoutCharge) {
    // The dialog is open when the customer turns back; then the player answers it: paying, a
    // video's reward arriving late, or giving up. None charges, resumes play or fails the level.
    struct Case {
        const char* answer;
        void (*press)(UIManager&);
    };
    const Case cases[] = {
        {"pay",
         [](UIManager& ui) { ui.OnDialogueBoxLevelFailedCloseReward(int(EnumDialogueBoxes::OutOfTime)); }},
        {"video reward",
         [](UIManager& ui) { ui.OnDialogueBoxLevelFailedCloseRewardAD(int(EnumDialogueBoxes::OutOfTime)); }},
        {"give up",
         [](UIManager& ui) { ui.OnDialogueBoxLevelFailedCloseReward(int(EnumDialogueBoxes::NONE)); }},
    };
    for (const Case& k : cases) {
        LevelScene s;
        AddFailureDialog(s);
        s.level().m_LevelTask = enumLevelTask::CompleteInTime;
        s.level().m_TimeToCompleteLevel = 100;
        GlobalInfo::g_Diamonds = 500;
        ServeTheLastNeeded(s);
        s.Step(0.1f);
        s.ui->SelectDialogueBoxLevelFailed(int(EnumDialogueBoxes::OutOfTime));
        ASSERT_TRUE(s.ui->m_PnlDialoguesBoxesLevelFailed->activeSelf());
        s.Run(2.1f, 0.1f); // the turn back: the level is won
        EXPECT_EQ(s.ui->m_SelectedMenu, EnumMenus::LevelComplete) << k.answer;
        EXPECT_FALSE(s.ui->DialogOpen()) << k.answer;
        EXPECT_FALSE(s.ui->m_PnlDialoguesBoxesLevelFailed->activeSelf()) << k.answer;
        k.press(*s.ui);
        s.Run(2.5f, 0.1f); // the level-complete screen
        EXPECT_EQ(GlobalInfo::g_Diamonds, 500) << k.answer;
        EXPECT_EQ(s.level().m_TimeToCompleteLevel, 100) << k.answer;
        EXPECT_EQ(s.ui->m_SelectedMenu, EnumMenus::LevelComplete) << k.answer;
        EXPECT_FALSE(s.ui->m_PnlDialoguesBoxesLevelFailed->activeSelf()) << k.answer;
    }
}

TEST(LevelEnd, ADontBurnLevelOutOfCustomersOffersThreeMoreAndPlayGoesOn) {
    LevelScene s;
    AddFailureDialog(s);
    s.restaurant->m_OrdersChoice.m_FoodItems.push_back(Food(DONUT, {Ing(EnumIngredients::DONUT, true)}));
    s.level().m_LevelTask = enumLevelTask::DontBurn;
    s.level().m_TotalNumberofCustomersToCome = 1;
    s.level().m_CustomersToServed = 2;
    s.level().m_TimeGapBetweenCustomerGeneration = 1;
    s.figure(0)->m_WaitingTimeMax = 1;
    s.Run(10.0f, 0.1f); // comes, waits, storms off and walks out of sight
    ASSERT_EQ(s.figure(0)->m_CustomerState, CS::NONE);
    EXPECT_EQ(s.ui->m_SelectedDialogueBox, EnumDialogueBoxes::OutOfCustomer);
    EXPECT_TRUE(s.ui->m_DlgOutOfCustomer->activeSelf());
    GlobalInfo::g_Diamonds = 500;
    s.ui->OnDialogueBoxLevelFailedCloseReward(int(EnumDialogueBoxes::OutOfCustomer));
    EXPECT_EQ(GlobalInfo::g_Diamonds, 500 - GlobalInfo::g_BuyCustomerDiamondRate);
    EXPECT_EQ(s.level().m_TotalNumberofCustomersToCome, 4);
    EXPECT_EQ(s.ui->m_SelectedMenu, EnumMenus::GamePlay);
    s.Run(2.0f, 0.1f);
    EXPECT_GT(s.lm->m_CustomersGenerated, 1); // generation resumed
}
