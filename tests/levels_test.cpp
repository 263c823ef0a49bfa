// The level run on a small level scene: the exclusions taken out of the order choices, the level
// time and its display, the customer progress bar, misses, running out of customers, the
// continuations and the level counters.
#include "CustomersFixture.h"
#include "platform/Invoke.h"

#include <gtest/gtest.h>

namespace {
constexpr auto DONUT = EnumFoodItems::DONUT;
constexpr auto WAFER = EnumFoodItems::WAFER;
constexpr auto DRINK = EnumFoodItems::DRINK;

// Returns a copy of the timer's text. In a fresh scene it is empty until the clock first writes,
// which the test of untimed levels relies on to tell that no time was shown.
std::string TimerText(LevelScene& s) { return s.timerText->text->text; }
} // namespace

// ---- Exclusions -------------------------------------------------------------------------------

TEST(LevelExclusions, AListedFoodItemRemovesOnlyTheFirstChoiceOfThatName) {
    LevelScene s;
    GameObject* donutCounter = s.engine.scene().CreateObject("DonutCounter");
    GameObject* secondCounter = s.engine.scene().CreateObject("SecondCounter");
    auto& choices = s.restaurant->m_OrdersChoice.m_FoodItems;
    choices.push_back(Food(DONUT, {Ing(EnumIngredients::DONUT, true)}));
    choices.push_back(Food(WAFER, {Ing(EnumIngredients::WAFER, true)}));
    choices.push_back(
        Food(DONUT, {Ing(EnumIngredients::DONUT, true), Ing(EnumIngredients::DONUT_LEMON_TOP)}));
    // The two DONUT choices get different counter objects, so the test can tell which of them was
    // taken out by seeing which object is switched off.
    choices[0].m_FoodRelatedObjectsInUI = donutCounter;
    choices[2].m_FoodRelatedObjectsInUI = secondCounter;
    s.level().m_ExcludedFoodAndIngredients.m_FoodItems.push_back(DONUT);
    s.level().m_ExcludedFoodAndIngredients.m_FoodItems.push_back(DRINK); // not served here: nothing
    // Applies the level's exclusion list to the restaurant's own choices. `choices` is a reference
    // to that list, so the checks below see the result directly: DONUT, WAFER, DONUT becomes
    // WAFER, DONUT.
    s.lm->OnLevelSelection();
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0].m_Name, WAFER);
    EXPECT_EQ(choices[1].m_Name, DONUT);
    // Two ingredients identify the survivor as the former third choice, since the first DONUT had
    // only one.
    EXPECT_EQ(choices[1].m_Ingredients.size(), 2u);
    EXPECT_FALSE(donutCounter->activeSelf());
    EXPECT_TRUE(secondCounter->activeSelf());
}

TEST(LevelExclusions, AListedIngredientRemovesItsFirstOccurrenceAcrossTheChoices) {
    LevelScene s;
    GameObject* lemonA = s.engine.scene().CreateObject("LemonOnCounter");
    GameObject* lemonB = s.engine.scene().CreateObject("LemonOnCounter2");
    // Each lemon topping carries its own counter object, so the objects' active state shows which
    // occurrence was removed.
    auto lemon = [](GameObject* counter) {
        Ingredient i = Ing(EnumIngredients::DONUT_LEMON_TOP, false, 1);
        i.m_ImgToppingOnCounter = counter;
        return i;
    };
    auto& choices = s.restaurant->m_OrdersChoice.m_FoodItems;
    choices.push_back(Food(WAFER, {Ing(EnumIngredients::WAFER, true)}));
    choices.push_back(Food(DONUT, {Ing(EnumIngredients::DONUT, true), lemon(lemonA),
                                   Ing(EnumIngredients::DONUT_CHOCLATE_TOP, false, 1)}));
    choices.push_back(Food(DONUT, {Ing(EnumIngredients::DONUT, true), lemon(lemonB)}));
    // The address is taken once the choices are complete, because growth of the outer list may
    // copy them and their ingredient arrays. Erasing from a vector moves the later elements down
    // without reallocating, so an equal address afterwards means the same array was edited and not
    // replaced.
    const Ingredient* storage = choices[1].m_Ingredients.data();
    s.level().m_ExcludedFoodAndIngredients.m_Ingredients.push_back(EnumIngredients::DONUT_LEMON_TOP);
    s.lm->OnLevelSelection();
    // The search passes over the WAFER choice, which has no lemon, and takes it from the second
    // choice. Three ingredients become two, and the chocolate topping moves from index 2 to index
    // 1.
    ASSERT_EQ(choices[1].m_Ingredients.size(), 2u);
    EXPECT_EQ(choices[1].m_Ingredients[1].m_Ingredient, EnumIngredients::DONUT_CHOCLATE_TOP);
    EXPECT_EQ(choices[1].m_Ingredients.data(), storage); // changed in place
    // One entry in the exclusion list removes one occurrence, so the lemon of the third choice and
    // its counter object stay.
    EXPECT_EQ(choices[2].m_Ingredients.size(), 2u);
    EXPECT_FALSE(lemonA->activeSelf());
    EXPECT_TRUE(lemonB->activeSelf());

    // Listed twice, the ingredient goes from both choices.
    LevelScene t;
    auto& more = t.restaurant->m_OrdersChoice.m_FoodItems;
    // The lemon stands last in one choice and first in the other, so the removal can't depend on
    // its place. The second entry of the list finds none left in the first choice and goes on to
    // the next.
    more.push_back(Food(DONUT, {Ing(EnumIngredients::DONUT, true), Ing(EnumIngredients::DONUT_LEMON_TOP)}));
    more.push_back(Food(DONUT, {Ing(EnumIngredients::DONUT_LEMON_TOP), Ing(EnumIngredients::DONUT, true)}));
    t.level().m_ExcludedFoodAndIngredients.m_Ingredients.push_back(EnumIngredients::DONUT_LEMON_TOP);
    t.level().m_ExcludedFoodAndIngredients.m_Ingredients.push_back(EnumIngredients::DONUT_LEMON_TOP);
    t.lm->OnLevelSelection();
    EXPECT_EQ(more[0].m_Ingredients.size(), 1u);
    ASSERT_EQ(more[1].m_Ingredients.size(), 1u);
    EXPECT_EQ(more[1].m_Ingredients[0].m_Ingredient, EnumIngredients::DONUT);
}

// ---- Level time ------------------------------------------------------------------------------

TEST(LevelTime, TheDisplayShowsMinutesAndSecondsAfterABlank) {
    struct Case {
        float shownBefore; // the seconds value shown last
        float left;
        const char* text; // nullptr: unchanged
    };
    // Seconds are cut, not rounded: 119.99 shows 01:59, and 754.5 is 12 times 60 plus 34. Minutes
    // may grow to three digits, as 6000.2 shows 100:00. The cases that show second 00 start from
    // 1, because a second equal to the one shown last is not written again.
    const Case cases[] = {
        {0, 119.99f, " 01:59"}, {0, 65.0f, " 01:05"}, {1, 0.4f, " 00:00"}, {0, 754.5f, " 12:34"},
        {5, 5.5f, nullptr},     {6, 0.0f, nullptr},   {6, -3.0f, nullptr}, {1, 6000.2f, " 100:00"},
    };
    for (const Case& k : cases) {
        LevelScene s;
        s.timerText->text->text = "unchanged";
        // This field holds the seconds part that was written last, and DisplayTime compares the
        // new seconds part with it before it touches the text.
        s.lm->secTmpforDelay = k.shownBefore;
        s.lm->DisplayTime(k.left);
        // The text stays for two separate reasons: at 5.5 the second 5 is already shown, while at
        // 0 and -3 nothing is written even though the last shown second was 6.
        EXPECT_EQ(TimerText(s), k.text ? k.text : "unchanged") << k.left << " s left";
    }
}

TEST(LevelTime, TheTextChangesOnlyWhenTheShownSecondChanges) {
    LevelScene s;
    s.level().m_LevelTask = enumLevelTask::CompleteInTime;
    s.level().m_TimeToCompleteLevel = 120;
    s.Step();
    EXPECT_EQ(TimerText(s), " 01:59"); // the first tick below 120 s
    // A marker is needed because writing " 01:59" over itself would look the same as not writing
    // at all.
    s.timerText->text->text = "marker";
    s.Run(0.9f);
    EXPECT_EQ(TimerText(s), "marker"); // still 1:59: not written again
    s.Run(0.2f);
    EXPECT_EQ(TimerText(s), " 01:58");
    // Only the seconds part is kept, so with 118 whole seconds left the field holds 58.
    EXPECT_FLOAT_EQ(s.lm->secTmpforDelay, 58);
}

TEST(LevelTime, AssistModeGivesHalfAsMuchTimeAgainAndBoughtSecondsAreTheSecondsNamed) {
    for (bool assist : {false, true}) {
        LevelScene s;
        GlobalInfo::g_AssistMode = assist;
        s.level().m_LevelTask = enumLevelTask::CompleteInTime;
        s.level().m_TimeToCompleteLevel = 2;
        // Half as much again on a base of 2 s gives 3 s. TimeLimit applies this, so the runs below
        // stop 0.1 s short of the limit and then cross it in either mode.
        const float limit = assist ? 3.0f : 2.0f;
        EXPECT_FLOAT_EQ(s.level().TimeLimit(), limit);
        s.Run(limit - 0.1f, 0.1f);
        EXPECT_EQ(s.ui->m_SelectedMenu, EnumMenus::GamePlay) << assist;
        s.Run(0.2f, 0.1f);
        EXPECT_EQ(s.ui->m_SelectedDialogueBox, EnumDialogueBoxes::OutOfTime) << assist;
        // Clearing the dialog by hand stands for the player's answer. AddMoreTimeToLevel itself
        // returns the menu to play.
        s.ui->m_SelectedDialogueBox = EnumDialogueBoxes::NONE;
        s.lm->AddMoreTimeToLevel(30);
        // Bought seconds are not stretched by assist mode: the limit goes from 3 to 33, whereas
        // scaling the raised base time would give 1.5 times 32, which is 48.
        EXPECT_FLOAT_EQ(s.level().TimeLimit(), limit + 30) << assist;
        s.Step(0.1f);
        // The clock stopped at or slightly past the old limit and one more tick has run, so a
        // little under 30 s are left and the cut shows 29.
        EXPECT_EQ(TimerText(s), " 00:29") << assist;
    }
    // The flag is global and not part of the scene, so it would otherwise stay on for the tests
    // that run after this one in the same process.
    GlobalInfo::g_AssistMode = false;
}

TEST(LevelTime, OnlyTimedLevelsCountTimeAndOnlyDuringPlay) {
    struct Case {
        enumLevelTask task;
        EnumMenus menu;
        bool counts;
    };
    const Case cases[] = {
        {enumLevelTask::CompleteInTime, EnumMenus::GamePlay, true},
        {enumLevelTask::CompleteInTime, EnumMenus::LevelComplete, false},
        {enumLevelTask::CompleteInTime, EnumMenus::Paused, false},
        {enumLevelTask::CompleteInTime, EnumMenus::DialogueOpen, false},
        {enumLevelTask::CompleteInCustomers, EnumMenus::GamePlay, false},
        {enumLevelTask::DontMissCustomer, EnumMenus::GamePlay, false},
    };
    for (const Case& k : cases) {
        LevelScene s;
        s.level().m_LevelTask = k.task;
        s.level().m_TimeToCompleteLevel = 100;
        s.ui->m_SelectedMenu = k.menu;
        s.Run(1.0f, 0.1f);
        // Ten ticks of 0.1 s should add up to one second. The threshold of 0.9 leaves room for
        // float rounding and still tells a running clock from one that stays at 0.
        EXPECT_EQ(s.lm->m_LevelTimeCounter > 0.9f, k.counts)
            << EnumName(k.task) << " in " << EnumName(k.menu);
        // The display follows the clock: where no time is counted the text is never written and
        // stays empty.
        EXPECT_EQ(TimerText(s).empty(), !k.counts);
    }
}

TEST(LevelTime, RunningOutOfTimeRaisesTheDialogAndMoreTimePlaysOn) {
    LevelScene s;
    s.level().m_LevelTask = enumLevelTask::CompleteInTime;
    s.level().m_TimeToCompleteLevel = 2;
    s.Run(1.9f, 0.1f);
    EXPECT_EQ(s.ui->m_SelectedMenu, EnumMenus::GamePlay);
    s.Run(0.2f, 0.1f);
    EXPECT_EQ(s.ui->m_SelectedMenu, EnumMenus::DialogueOpen);
    EXPECT_EQ(s.ui->m_SelectedDialogueBox, EnumDialogueBoxes::OutOfTime);
    float stopped = s.lm->m_LevelTimeCounter;
    // Time advances in whole ticks, so the counter may stop a little past the limit; an exact
    // comparison with 2 would be wrong.
    EXPECT_GE(stopped, 2.0f);
    s.Run(1.0f, 0.1f);
    EXPECT_EQ(s.lm->m_LevelTimeCounter, stopped); // the dialog holds the clock

    s.ui->m_SelectedDialogueBox = EnumDialogueBoxes::NONE;
    s.lm->AddMoreTimeToLevel(30);
    // The continuation raises the level's limit, 2 plus 30, and leaves the elapsed time alone. The
    // time left is therefore 30 s less whatever the clock had overrun.
    EXPECT_EQ(s.level().m_TimeToCompleteLevel, 32);
    EXPECT_EQ(s.ui->m_SelectedMenu, EnumMenus::GamePlay);
    s.Step(0.1f);
    EXPECT_NEAR(s.lm->m_LevelTimeCounter, stopped + 0.1f, 1e-5); // goes on from where it stood
    EXPECT_EQ(TimerText(s), " 00:29");
}

// ---- Progress bar ------------------------------------------------------------------------------

TEST(LevelProgress, TheBarEasesToItsShareOfOnePointFiveFive) {
    LevelScene s;
    // With 4 of 8 served the bar aims at half of its full scale of 1.55, which is 0.775.
    s.level().m_CustomersToServed = 8;
    s.lm->m_CustomersServed = 4;
    // The bar starts from an empty width and an odd height, so the checks show that only x is
    // driven and y is left as authored.
    s.progressBar->localScale = {0, 0.8f, 1};
    s.Step(0.05f);
    EXPECT_NEAR(s.progressBar->localScale.x, 0.775f * 0.2f, 1e-5); // a fifth of the way at 0.05 s
    EXPECT_EQ(s.progressBar->localScale.y, 0.8f);
    s.Run(3.0f);
    EXPECT_NEAR(s.progressBar->localScale.x, 0.775f, 1e-4);
    s.lm->m_CustomersServed = 8;
    // All 8 of 8 served makes the target the full 1.55.
    s.ui->m_SelectedMenu = EnumMenus::LevelComplete; // it keeps easing after the level is won
    s.Run(3.0f);
    EXPECT_NEAR(s.progressBar->localScale.x, 1.55f, 1e-4);
    // While paused the bar stands still. Its target is now 0, so any easing during this second
    // would pull it below 1.55.
    s.ui->m_SelectedMenu = EnumMenus::Paused;
    s.lm->m_CustomersServed = 0;
    s.Run(1.0f);
    EXPECT_NEAR(s.progressBar->localScale.x, 1.55f, 1e-4);
}

// ---- Misses ----------------------------------------------------------------------------------

TEST(LevelMisses, MissesFailOnlyALevelThatCountsThem) {
    struct Case {
        enumLevelTask task;
        int allowed;
        int failsAt; // 0: never within five misses
    };
    // A limit of zero or less means that misses never fail the level, and a positive limit fails
    // it at exactly that miss: a limit of 3 lets two customers go. Under the other tasks a limit
    // of 1 has no effect.
    const Case cases[] = {
        {enumLevelTask::DontMissCustomer, 0, 0}, {enumLevelTask::DontMissCustomer, 1, 1},
        {enumLevelTask::DontMissCustomer, 3, 3}, {enumLevelTask::DontMissCustomer, -2, 0},
        {enumLevelTask::CompleteInTime, 1, 0},   {enumLevelTask::CompleteInCustomers, 1, 0},
        {enumLevelTask::DontBurn, 1, 0},
    };
    for (const Case& k : cases) {
        LevelScene s;
        s.level().m_LevelTask = k.task;
        s.level().m_NumberOfCustomersCanBeMissed = k.allowed;
        int failedAt = 0;
        // The loop ends at the first failure, so the counter checked below stands at the failing
        // miss, or at 5 when no miss failed the level.
        for (int miss = 1; miss <= 5 && failedAt == 0; ++miss) {
            s.lm->CustomersMissed();
            if (s.ui->m_SelectedDialogueBox == EnumDialogueBoxes::CustomerMissed) failedAt = miss;
        }
        EXPECT_EQ(failedAt, k.failsAt) << EnumName(k.task) << " allowing " << k.allowed;
        bool counted = k.task == enumLevelTask::DontMissCustomer;
        // m_CustomersMissed moves only on a level whose task is about misses. Walk-outs for the
        // star grade are counted in a separate field on the other tasks too.
        EXPECT_EQ(s.lm->m_CustomersMissed, counted ? (k.failsAt ? k.failsAt : 5) : 0) << EnumName(k.task);
    }
}

TEST(LevelMisses, EveryMissAfterPlayingOnRaisesTheDialogAgain) {
    LevelScene s;
    s.level().m_LevelTask = enumLevelTask::DontMissCustomer;
    s.level().m_NumberOfCustomersCanBeMissed = 2;
    s.lm->CustomersMissed();
    s.lm->CustomersMissed();
    ASSERT_EQ(s.ui->m_SelectedDialogueBox, EnumDialogueBoxes::CustomerMissed);
    // Only the dialog and the menu are put back; the count of misses stays at 2. The next miss
    // makes it 3, past the limit of 2, so the limit has to be tested as reached or passed and not
    // as equal.
    s.ui->m_SelectedDialogueBox = EnumDialogueBoxes::NONE;
    s.ui->m_SelectedMenu = EnumMenus::GamePlay; // play on
    s.lm->CustomersMissed();
    EXPECT_EQ(s.ui->m_SelectedDialogueBox, EnumDialogueBoxes::CustomerMissed);
    EXPECT_EQ(s.ui->m_SelectedMenu, EnumMenus::DialogueOpen);
}

TEST(LevelMisses, ACustomerStormingOffFailsTheLevelAtTheMissThatReachesTheLimit) {
    LevelScene s;
    s.level().m_LevelTask = enumLevelTask::DontMissCustomer;
    s.level().m_NumberOfCustomersCanBeMissed = 1;
    Customer* c = s.Waiting(0, CS::WAITING_SAD, 9.95f, {Food(DONUT, {Ing(EnumIngredients::DONUT)})});
    // The first tick leaves play running and the second opens the dialog. Checking after each one
    // pins down the tick in which the miss is counted.
    s.Step(0.1f);
    EXPECT_EQ(s.ui->m_SelectedMenu, EnumMenus::GamePlay);
    s.Step(0.1f);
    EXPECT_EQ(s.ui->m_SelectedMenu, EnumMenus::DialogueOpen);
    EXPECT_EQ(s.ui->m_SelectedDialogueBox, EnumDialogueBoxes::CustomerMissed);
    // The turn back still comes while the dialog is open.
    s.Run(2.1f, 0.1f);
    // Customers go on moving under an open dialog, unlike the level clock, which stands still.
    EXPECT_EQ(c->m_CustomerState, CS::WALKING_BACK);
}

// ---- Running out of customers ------------------------------------------------------------------

TEST(LevelCustomers, RunningOutFailsOnlyWhenAllHaveComeAndGoneShortOfTheTarget) {
    // The level fails only when all conditions hold together: every customer has been generated,
    // none is active, and fewer were served than the target. Each row that does not fail breaks
    // one of them or has a task that doesn't end this way.
    struct Case {
        enumLevelTask task;
        int generated, total, active, served, target;
        bool fails;
    };
    const Case cases[] = {
        {enumLevelTask::CompleteInCustomers, 4, 4, 0, 2, 3, true},
        {enumLevelTask::CompleteInCustomers, 3, 4, 0, 2, 3, false}, // more to come
        {enumLevelTask::CompleteInCustomers, 4, 4, 1, 2, 3, false}, // one still on the floor
        {enumLevelTask::CompleteInCustomers, 4, 4, 0, 3, 3, false}, // the target was reached: a win
        {enumLevelTask::CompleteInTime, 4, 4, 0, 2, 3, false},
        // A "don't burn" level has no failure of its own; out of customers it would never end.
        {enumLevelTask::DontBurn, 4, 4, 0, 2, 3, true},
        {enumLevelTask::DontBurn, 4, 4, 1, 2, 3, false},
        {enumLevelTask::DontBurn, 4, 4, 0, 3, 3, false},
    };
    for (const Case& k : cases) {
        LevelScene s;
        s.level().m_LevelTask = k.task;
        s.level().m_TotalNumberofCustomersToCome = k.total;
        s.level().m_CustomersToServed = k.target;
        // The counters are set directly and OutOfCustomers is called by hand, so the rule is
        // tested alone, without customers walking through the scene.
        s.lm->m_CustomersGenerated = k.generated;
        s.lm->m_CustomersServed = k.served;
        s.cm->m_TotalActiveCustomers = k.active;
        s.lm->OutOfCustomers();
        EXPECT_EQ(s.ui->m_SelectedDialogueBox == EnumDialogueBoxes::OutOfCustomer, k.fails)
            << EnumName(k.task) << " " << k.generated << "/" << k.total << " active " << k.active;
    }
}

TEST(LevelCustomers, TheDialogComesWhenTheLastCustomerHasWalkedBackAndMoreCustomersResume) {
    LevelScene s;
    // The scene has no order choices of its own, so the customer who comes needs one to order
    // from.
    s.restaurant->m_OrdersChoice.m_FoodItems.push_back(Food(DONUT, {Ing(EnumIngredients::DONUT, true)}));
    s.level().m_LevelTask = enumLevelTask::CompleteInCustomers;
    s.level().m_TotalNumberofCustomersToCome = 1;
    s.level().m_CustomersToServed = 2;
    s.level().m_TimeGapBetweenCustomerGeneration = 1;
    s.figure(0)->m_WaitingTimeMax = 1;
    s.Step(0.1f); // comes at once (1.6 s > 1 s), walks 2 s, waits 1 s, storms off
    ASSERT_EQ(s.lm->m_CustomersGenerated, 1);
    s.Run(3.5f, 0.1f);
    ASSERT_EQ(s.figure(0)->m_CustomerState, CS::ANGRY);
    // The active count already drops when the customer storms off, well before the figure is out
    // of sight. The dialog still waits for the figure's state to become NONE, which the following
    // checks step through.
    EXPECT_EQ(s.cm->m_TotalActiveCustomers, 0);
    EXPECT_EQ(s.ui->m_SelectedMenu, EnumMenus::GamePlay); // gone from the point, not yet out of sight
    s.Run(3.0f, 0.1f);
    EXPECT_EQ(s.figure(0)->m_CustomerState, CS::WALKING_BACK);
    EXPECT_EQ(s.ui->m_SelectedMenu, EnumMenus::GamePlay);
    s.Run(1.5f, 0.1f);
    EXPECT_EQ(s.figure(0)->m_CustomerState, CS::NONE);
    EXPECT_EQ(s.ui->m_SelectedMenu, EnumMenus::DialogueOpen);
    EXPECT_EQ(s.ui->m_SelectedDialogueBox, EnumDialogueBoxes::OutOfCustomer);

    s.ui->m_SelectedDialogueBox = EnumDialogueBoxes::NONE;
    // The total goes from 1 to 4 while the generated count stays at 1, so three more may come.
    s.lm->AddMoreCustomersToLevel(3);
    EXPECT_EQ(s.level().m_TotalNumberofCustomersToCome, 4);
    EXPECT_EQ(s.ui->m_SelectedMenu, EnumMenus::GamePlay);
    // The gap timer decides when the next one comes: it stood still while nobody could come.
    float timer = s.cm->m_CustomerGenrationTimer;
    int expectedTicks = 0;
    // Repeats the same float additions as the ticks below instead of dividing 1 by 0.1. Rounding
    // decides whether the sum passes 1.0 on the tenth or the eleventh addition, and the gap must
    // be strictly exceeded.
    for (float t = timer; !(t > 1.0f); t += 0.1f) ++expectedTicks;
    // The bound of 100 ticks in the loop below makes the test fail instead of hanging if no
    // further customer comes.
    int ticks = 0;
    while (s.lm->m_CustomersGenerated == 1 && ticks < 100) s.Step(0.1f), ++ticks;
    EXPECT_EQ(s.lm->m_CustomersGenerated, 2);
    EXPECT_EQ(ticks, expectedTicks);
    // The timer stood at zero when play resumed, so the next customer comes after a full gap and
    // not at once.
    EXPECT_EQ(timer, 0);
}

// ---- Counters and buttons ---------------------------------------------------------------------

TEST(LevelCounters, ResetClearsTheRunningCountsButNotTheDiamondsOrTheShownSecond) {
    LevelScene s;
    s.lm->m_CustomersServed = 3;
    s.lm->m_LevelTimeCounter = 12;
    s.lm->m_CustomersGenerated = 5;
    s.lm->m_CustomersMissed = 2;
    s.lm->m_DiamondsEarned = 4;
    s.lm->secTmpforDelay = 17;
    s.lm->ResetLevelData();
    EXPECT_EQ(s.lm->m_CustomersServed, 0);
    EXPECT_EQ(s.lm->m_LevelTimeCounter, 0);
    EXPECT_EQ(s.lm->m_CustomersGenerated, 0);
    EXPECT_EQ(s.lm->m_CustomersMissed, 0);
    // ResetLevelData leaves these two fields as they are, so a caller that needs them cleared has
    // to do it separately.
    EXPECT_EQ(s.lm->m_DiamondsEarned, 4);
    EXPECT_EQ(s.lm->secTmpforDelay, 17);
}

TEST(LevelCounters, TheContinuationsAreButtonOperations) {
    LevelScene s;
    s.level().m_TotalNumberofCustomersToCome = 6;
    s.level().m_TimeToCompleteLevel = 90;
    // The menu starts as an open dialog, so its return to GamePlay must come from the operation
    // itself. It is set again before the second call for the same reason.
    s.ui->m_SelectedMenu = EnumMenus::DialogueOpen;
    std::string error;
    // The operation is found by its class and method name, and its argument arrives as text: "3"
    // has to become a number before it is added, giving 6 plus 3.
    ASSERT_TRUE(CallOperation(s.engine.scene(), "LevelsManager.AddMoreCustomersToLevel", "3", "", error))
        << error;
    EXPECT_EQ(s.level().m_TotalNumberofCustomersToCome, 9);
    EXPECT_EQ(s.ui->m_SelectedMenu, EnumMenus::GamePlay);
    s.ui->m_SelectedMenu = EnumMenus::DialogueOpen;
    ASSERT_TRUE(CallOperation(s.engine.scene(), "LevelsManager.AddMoreTimeToLevel", "30", "", error))
        << error;
    EXPECT_EQ(s.level().m_TimeToCompleteLevel, 120);
    EXPECT_EQ(s.ui->m_SelectedMenu, EnumMenus::GamePlay);
}

// ---- Stars ------------------------------------------------------------------------------------

TEST(LevelStars, TheGradeComesFromPatientServesWalkOutsAndTimeToSpare) {
    // A time limit of 0 stands for a level without a clock, where the time takes no part in the
    // grade. The rows sit on both sides of each threshold: 4 of 5 patient keeps three stars and 3
    // of 5 does not, and 25 s left of 100 is enough while 24.5 is not.
    struct Case {
        LevelPlay play;
        int stars;
    };
    // served, patient, walked out, time limit, time used
    const Case cases[] = {
        {{5, 5, 0, 0, 0}, 3},       // every order while patient
        {{5, 4, 0, 0, 0}, 3},       // one sad serve in five is forgiven
        {{5, 3, 0, 0, 0}, 2},       // two are not
        {{5, 5, 1, 0, 0}, 2},       // a walk-out costs the third star
        {{6, 3, 1, 0, 0}, 2},       // half patient with one walk-out
        {{6, 2, 1, 0, 0}, 1},       // fewer than half patient
        {{5, 5, 2, 0, 0}, 1},       // two walk-outs
        {{5, 5, 0, 100, 75}, 3},    // a quarter of the time to spare
        {{5, 5, 0, 100, 75.5f}, 2}, // less than a quarter
        {{0, 0, 0, 0, 0}, 3},       // nothing to serve, nothing missed
    };
    for (const Case& c : cases) {
        const LevelPlay& p = c.play;
        EXPECT_EQ(level_stars::Rate(p), c.stars)
            << p.served << " served, " << p.servedPatient << " patient, " << p.walkedOut << " out, "
            << p.timeUsed << "/" << p.timeLimit;
    }
}

TEST(LevelStars, TheRunCountsEveryWalkOutAndTheClockOfATimedLevel) {
    for (enumLevelTask task : {enumLevelTask::CompleteInTime, enumLevelTask::CompleteInCustomers,
                               enumLevelTask::DontMissCustomer}) {
        LevelScene s;
        s.level().m_LevelTask = task;
        s.level().m_TimeToCompleteLevel = 90;
        // The limit lies above the two misses made below, so no failure dialog interferes with the
        // counting.
        s.level().m_NumberOfCustomersCanBeMissed = 5;
        s.lm->ResetLevelData();
        // These values are set after ResetLevelData, which would clear the served count and the
        // clock.
        s.lm->m_CustomersServed = 4;
        s.lm->m_DiamondsEarned = 3;
        s.lm->m_LevelTimeCounter = 30;
        s.lm->CustomersMissed();
        s.lm->CustomersMissed();
        const LevelPlay play = s.lm->Play();
        EXPECT_EQ(play.walkedOut, 2) << EnumName(task);
        EXPECT_EQ(play.served, 4);
        // The number served while patient is taken from the diamonds earned, 3 here, and not from
        // a counter of its own.
        EXPECT_EQ(play.servedPatient, 3);
        const bool timed = task == enumLevelTask::CompleteInTime;
        // Without a timed task both time values are reported as 0, although the level has a limit
        // of 90 and the clock reads 30. This keeps the time out of the grade and the summary.
        EXPECT_EQ(play.timeLimit, timed ? 90 : 0) << EnumName(task);
        EXPECT_EQ(play.timeUsed, timed ? 30 : 0) << EnumName(task);
        // The escaped bytes are the UTF-8 form of the middle dot. 90 less 30 leaves 60 s, written
        // as 1:00 without a leading zero, and the second line appears only for a timed level.
        EXPECT_EQ(level_stars::Summary(play),
                  timed ? "4 served \xC2\xB7 3 while patient \xC2\xB7 2 walked out\n1:00 to spare"
                        : "4 served \xC2\xB7 3 while patient \xC2\xB7 2 walked out");
        s.lm->ResetLevelData();
        EXPECT_EQ(s.lm->m_CustomersWalkedOut, 0);
    }
}

TEST(LevelStars, TheBestGradeOfEachLevelIsKept) {
    LevelScene s;
    using R = EnumRestaurantNames;
    // Without a saved grade the best is 0, so this test depends on the preferences holding no
    // stars for the level when it starts.
    EXPECT_EQ(level_stars::Best(R::DONUT, 3), 0);
    // Record returns the best grade after the call, not the grade passed in: 2, then still 2 for a
    // replay worth 1, then 3.
    EXPECT_EQ(level_stars::Record(R::DONUT, 3, 2), 2);
    EXPECT_EQ(level_stars::Record(R::DONUT, 3, 1), 2); // a worse replay keeps the best
    EXPECT_EQ(level_stars::Record(R::DONUT, 3, 3), 3);
    // The key is the restaurant's name, the level number as passed, and "Stars". Changing this
    // form would lose the grades players have already saved.
    EXPECT_EQ(Prefs().GetInt("DONUT3Stars", -1), 3);
    EXPECT_EQ(level_stars::Best(R::STEAK, 3), 0); // each restaurant and level has its own
    Prefs().SetInt("STEAK4Stars", 9);             // a damaged value reads as at most three
    // The cap is applied on reading, so a stored 9 gives 3 without Record having been called.
    EXPECT_EQ(level_stars::Best(R::STEAK, 4), 3);
}

TEST(LevelStars, ALevelWonOnlyInAssistModeIsMarkedUntilItIsWonWithout) {
    using R = EnumRestaurantNames;
    struct Case {
        std::vector<bool> wins; // assist mode on each win, in order
        bool marked;
    };
    const Case cases[] = {
        {{}, false},                  // never won: no mark
        {{true}, true},               // first won in assist mode
        {{true, true}, true},         // and again
        {{true, false}, false},       // then won without: the mark goes
        {{true, false, true}, false}, // and stays gone
        {{false, true}, false},       // won without first: never marked
    };
    for (const Case& k : cases) {
        LevelScene s;
        for (bool assisted : k.wins) {
            // RecordAssist has to come before Record. It recognises an earlier win by the stars
            // already saved, so after Record a first win in assist mode would look like a replay
            // of an unmarked level and get no mark.
            level_stars::RecordAssist(R::DONUT, 3, assisted);
            level_stars::Record(R::DONUT, 3, 2);
        }
        EXPECT_EQ(level_stars::WonWithAssist(R::DONUT, 3), k.marked) << k.wins.size() << " wins";
        // The mark is stored as 1. Reading with a default of 0 treats a missing key the same as a
        // cleared one.
        EXPECT_EQ(Prefs().GetInt("DONUT3Assisted", 0) == 1, k.marked) << k.wins.size() << " wins";
        EXPECT_FALSE(level_stars::WonWithAssist(R::DONUT, 4)); // each level has its own
    }
    // A level won before assist mode existed (stars, no mark key) stays unmarked when won with it.
    LevelScene s;
    // Saved stars without a mark count as a win without assistance, so the assisted win that
    // follows must not add a mark.
    Prefs().SetInt("STEAK2Stars", 1);
    level_stars::RecordAssist(R::STEAK, 2, true);
    EXPECT_FALSE(level_stars::WonWithAssist(R::STEAK, 2));
}
