// Customers on a small level scene: the walk and its arrival, patience (idle, sad, angry), the
// once-only angry and happy work, turning back and completing the level, generation, picking a
// figure, random and tutorial orders with their thinning, serving dishes, the two flights and
// returning a figure to the pool.
#include "CustomersFixture.h"
#include "TestSupport.h"
#include "app/GameApp.h"
#include "platform/View.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

namespace {
// Short names for the kinds the tests mix. They are combined freely: the serving tests put C into
// a WAFER order and a WAFER dish and expect a match, so a combination here need not be a sensible
// recipe.
constexpr auto A = EnumIngredients::DONUT;
constexpr auto B = EnumIngredients::DONUT_CHOCLATE_TOP;
constexpr auto C = EnumIngredients::DONUT_STRAWBERRY_TOP;
constexpr auto DONUT = EnumFoodItems::DONUT;
constexpr auto WAFER = EnumFoodItems::WAFER;

// Reduces a food item to its ingredient kinds in list order. Comparing two results therefore
// checks order and repeats, but says nothing about the must-have flag, the slot id or the picture.
// A vector also works as a map key, which the thinning statistics rely on.
std::vector<EnumIngredients> Kinds(const FoodItem& f) {
    std::vector<EnumIngredients> out;
    for (const Ingredient& i : f.m_Ingredients) out.push_back(i.m_Ingredient);
    return out;
}
} // namespace

// ---- Walking ----------------------------------------------------------------------------------

TEST(CustomerWalk, ArrivalIsRecognisedOnTheTickAfterProgressReachesOne) {
    // The walk is set up by hand instead of through generation, so neither the gap timer nor a
    // drawn order plays a part. The figure has to be active and in the walking state for the ticks
    // to move it.
    LevelScene s;
    Customer* c = s.figure(0);
    c->gameObject()->SetActive(true);
    c->m_CustomerState = CS::WALKING_TOWARDS;
    c->m_OrderPointIndex = 1; // from (-14, 1.3) to (0, 1.3)
    // Speed 0.5 at 0.5 s a tick: progress 0, 0.25, 0.5, 0.75, 1 at the start of ticks 1..5.
    const float expectedX[] = {-14, -10.5f, -7, -3.5f};
    // Each tick places the figure from the progress it had at the start and only then advances the
    // progress. The third tick starts at 0.5, giving -14 + 14 * 0.5 = -7. After the fourth tick
    // the figure is still at -3.5 although its progress already reads 1.
    for (float x : expectedX) {
        s.Step(0.5f);
        EXPECT_EQ(c->m_CustomerState, CS::WALKING_TOWARDS);
        EXPECT_FLOAT_EQ(c->gameObject()->position().x, x);
    }
    EXPECT_FLOAT_EQ(c->m_LerpMoveValue, 1);
    // Progress of 1 alone does not count as arrival: the cart stays shut and silent until a tick
    // begins with that value.
    EXPECT_FALSE(c->m_OrderCartObj->activeSelf());
    EXPECT_EQ(s.CountEvents("ORDER_CART_OPEN"), 0);

    // This tick starts with progress 1, so any length would trigger the arrival. A short one is
    // used because the cart's opening runs for 0.5 s, and after 0.1 s it can still be caught at
    // less than full width.
    s.Step(0.1f);
    EXPECT_EQ(c->m_CustomerState, CS::WAITING_IDLE);
    EXPECT_EQ(c->gameObject()->position(), Vec3(0, 1.3f, 0));
    // The same progress value later drives the walk back, which starts from 0, so arriving has to
    // clear it.
    EXPECT_EQ(c->m_LerpMoveValue, 0);
    EXPECT_EQ(c->m_WaitingTimer, 0); // patience starts on the next tick
    EXPECT_EQ(s.Animation(c), "Idle");
    EXPECT_EQ(c->m_ImgTimerSprite->sprite->color, Color::Green());
    EXPECT_TRUE(c->m_ImgDiamondOrderCart->activeSelf());
    EXPECT_TRUE(c->m_OrderCartObj->activeSelf());
    EXPECT_EQ(s.CountEvents("sound m_SoundSourceCustomers ORDER_CART_OPEN"), 1);
    // The cart pops open: it grows from (0, 1, 0) back to full size in 0.5 s.
    EXPECT_LT(c->m_OrderCartObj->localScale.x, 1);
    EXPECT_EQ(c->m_OrderCartObj->localScale.y, 1);
    s.Run(0.5f, 0.1f);
    EXPECT_EQ(c->m_OrderCartObj->localScale, Vec3(1, 1, 1));
}

// One walker and one waiter share the scene, so each menu is checked against both kinds of
// progress, walking and patience. LevelComplete counts as moving because customers still have to
// leave the floor after the level has been won.
TEST(CustomerWalk, OnlyPlayAndLevelCompleteMoveTheFigures) {
    struct Case {
        EnumMenus menu;
        bool moves;
    };
    const Case cases[] = {{EnumMenus::GamePlay, true},  {EnumMenus::LevelComplete, true},
                          {EnumMenus::Paused, false},   {EnumMenus::DialogueOpen, false},
                          {EnumMenus::Tutorial, false}, {EnumMenus::LevelFail, false}};
    for (const Case& k : cases) {
        LevelScene s;
        Customer* walker = s.figure(0);
        walker->gameObject()->SetActive(true);
        walker->m_CustomerState = CS::WALKING_TOWARDS;
        // The waiter starts at 2.0 s, not 0, so that a frozen timer can be told apart from one
        // that was reset.
        Customer* waiter = s.Waiting(1, CS::WAITING_IDLE, 2.0f, {}, 1);
        s.ui->m_SelectedMenu = k.menu;
        s.Run(1);
        EXPECT_EQ(walker->m_LerpMoveValue > 0, k.moves) << EnumName(k.menu);
        EXPECT_EQ(waiter->m_WaitingTimer > 2.0f, k.moves) << EnumName(k.menu);
        // Back in play, a frozen customer goes on from where it stood.
        s.ui->m_SelectedMenu = EnumMenus::GamePlay;
        s.Step(0.25f);
        // A moving customer reads 2 + 1 + 0.25 = 3.25 and a frozen one 2 + 0.25 = 2.25. The frozen
        // second is therefore lost to the timer and not caught up when play resumes.
        EXPECT_NEAR(waiter->m_WaitingTimer, k.moves ? 3.25f : 2.25f, 1e-4) << EnumName(k.menu);
    }
}

TEST(CustomerWalk, WalkingBackReturnsTheFigureToThePool) {
    LevelScene s;
    Customer* c = s.Waiting(0, CS::WALKING_BACK, 0, {Food(DONUT, {Ing(A)})}, 2);
    // A customer walking back has already closed its cart, as the leaving tests check, so the
    // scene is brought into that state by hand.
    c->m_OrderCartObj->SetActive(false);
    s.Run(1.5f, 0.5f); // three ticks: progress 0, 0.25, 0.5 ... still walking
    EXPECT_EQ(c->m_CustomerState, CS::WALKING_BACK);
    // Order point 2 lies at x = 6 and the entrance at -14. The third tick uses progress 0.5, so
    // the figure is halfway: 6 - 20 * 0.5 = -4.
    EXPECT_FLOAT_EQ(c->gameObject()->position().x, 6 + (-14 - 6) * 0.5f);
    // Two more ticks: the fourth places the figure at progress 0.75, and the fifth starts with 1,
    // which ends the walk and hands the figure back. As with the arrival, the end is noticed one
    // tick after progress gets there.
    s.Run(1.0f, 0.5f);
    EXPECT_EQ(c->m_CustomerState, CS::NONE);
    EXPECT_FALSE(c->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(c->gameObject()->position().x, -14);
    EXPECT_TRUE(c->m_Order.m_FoodItems.empty());
}

// ---- Patience -----------------------------------------------------------------------------------

TEST(CustomerPatience, SadStrictlyAfterHalfAndAngryStrictlyAfterAll) {
    struct Case {
        CS from;
        float timer, dt;
        CS expected;
    };
    // Patience 10 s: 5.0 s is still idle and 10.0 s still sad.
    const Case cases[] = {
        {CS::WAITING_IDLE, 4.5f, 0.5f, CS::WAITING_IDLE}, {CS::WAITING_IDLE, 5.0f, 0.25f, CS::WAITING_SAD},
        {CS::WAITING_IDLE, 0.0f, 0.5f, CS::WAITING_IDLE}, {CS::WAITING_SAD, 9.5f, 0.5f, CS::WAITING_SAD},
        {CS::WAITING_SAD, 10.0f, 0.25f, CS::ANGRY},
    };
    // One tick per row. The time is added before the comparison: 5.0 + 0.25 = 5.25 turns sad in
    // that same tick, while 4.5 + 0.5 = 5.0 does not exceed the half. Times in halves and quarters
    // are exact in a float, so the rows that land on a limit really test the strict comparison.
    for (const Case& k : cases) {
        LevelScene s;
        Customer* c = s.Waiting(0, k.from, k.timer, {Food(DONUT, {Ing(A)})});
        s.Step(k.dt);
        EXPECT_EQ(c->m_CustomerState, k.expected) << EnumName(k.from) << " at " << k.timer << " + " << k.dt;
        EXPECT_FLOAT_EQ(c->m_WaitingTimer, k.timer + k.dt);
    }
}

TEST(CustomerPatience, AssistModeGivesHalfAsMuchPatienceAgainAndTheBarFollowsIt) {
    struct Case {
        bool assist;
        CS from;
        float timer, dt;
        CS expected;
    };
    // Patience 10 s, 15 s in assist mode: sad after half of it, angry after all of it.
    const Case cases[] = {
        {false, CS::WAITING_IDLE, 5.0f, 0.25f, CS::WAITING_SAD},
        {true, CS::WAITING_IDLE, 5.0f, 0.25f, CS::WAITING_IDLE},
        {true, CS::WAITING_IDLE, 7.5f, 0.25f, CS::WAITING_SAD},
        {false, CS::WAITING_SAD, 10.0f, 0.25f, CS::ANGRY},
        {true, CS::WAITING_SAD, 10.0f, 0.25f, CS::WAITING_SAD},
        {true, CS::WAITING_SAD, 14.75f, 0.25f, CS::WAITING_SAD},
        {true, CS::WAITING_SAD, 15.0f, 0.25f, CS::ANGRY},
    };
    // Assist mode stretches both limits, to 7.5 s and 15 s. So 5.25 s is sad without it and idle
    // with it, 7.75 s is sad, 14.75 + 0.25 = 15.0 s is still sad, and 15.25 s is angry.
    for (const Case& k : cases) {
        LevelScene s;
        // The flag is global and outlives the scene, so each row sets it explicitly, both on and
        // off.
        GlobalInfo::g_AssistMode = k.assist;
        Customer* c = s.Waiting(0, k.from, k.timer, {Food(DONUT, {Ing(A)})});
        s.Step(k.dt);
        EXPECT_EQ(c->m_CustomerState, k.expected)
            << (k.assist ? "assist " : "") << EnumName(k.from) << " at " << k.timer << " + " << k.dt;
        // The extra patience is worked out when it is needed and not written to the figure. Stored
        // there, 15 s would stay with the figure after the option had been switched off.
        EXPECT_EQ(c->m_WaitingTimeMax, 10) << "the figure's own patience stays as it is";
    }
    // The bar shows the share of patience left: 6 s of 15 leave 60 %.
    LevelScene s;
    GlobalInfo::g_AssistMode = true;
    Customer* c = s.Waiting(0, CS::WAITING_IDLE, 6.0f, {Food(DONUT, {Ing(A)})});
    // A single call moves the bar only part of the way. Repeating it without a tick lets the bar
    // settle while the timer stands at 6 s, so the result can be compared with 1 - 6 / 15 = 0.6
    // within a thousandth.
    for (int i = 0; i < 200; ++i) c->SetTimerImageScale(-1);
    EXPECT_NEAR(c->m_ImgTimer->localScale.y, 0.6f, 1e-3);
    // The tests after this one expect normal patience, so the global flag must not stay on.
    GlobalInfo::g_AssistMode = false;
}

TEST(CustomerPatience, TurningSadReddensTheBarHidesTheBadgeAndAngryLooksAngry) {
    LevelScene s;
    Customer* c = s.Waiting(0, CS::WAITING_IDLE, 4.9f, {Food(DONUT, {Ing(A)})});
    c->m_ImgTimerSprite->sprite->color = Color::Green();
    // 4.9 + 0.2 = 5.1 s, just over half of the 10 s patience. The bar was made green beforehand so
    // that the red seen below must come from this tick.
    s.Step(0.2f);
    ASSERT_EQ(c->m_CustomerState, CS::WAITING_SAD);
    EXPECT_EQ(c->m_ImgTimerSprite->sprite->color, Color::Red());
    EXPECT_FALSE(c->m_ImgDiamondOrderCart->activeSelf());
    EXPECT_EQ(s.Animation(c), "Sad");
    EXPECT_EQ(c->m_Animator->sprite->picture, "customers/Sad");
    // Moves the timer close to the end instead of ticking through the sad half; 9.9 + 0.2 = 10.1 s
    // then exceeds the whole patience.
    c->m_WaitingTimer = 9.9f;
    s.Step(0.2f);
    EXPECT_EQ(c->m_CustomerState, CS::ANGRY);
    EXPECT_EQ(s.Animation(c), "Angry");
}

TEST(CustomerPatience, TheBarEasesTowardsThePatienceLeft) {
    LevelScene s;
    Customer* c = s.Waiting(0, CS::WAITING_IDLE, 0, {Food(DONUT, {Ing(A)})});
    // Width and depth get unusual values so that code writing the whole scale, and not just the
    // height, would be noticed.
    c->m_ImgTimer->localScale = {0.7f, 1, 0.9f};
    c->m_WaitingTimer = 2.95f; // 3.0 s after the tick: the bar heads for 0.7
    s.Step(0.05f);
    // The bar covers a fifth of the remaining distance in a tick of 0.05 s: from 1 towards 1 - 3.0
    // / 10 = 0.7 it reaches 0.94.
    EXPECT_NEAR(c->m_ImgTimer->localScale.y, 1 + (0.7f - 1) * 0.2f, 1e-5);
    EXPECT_EQ(c->m_ImgTimer->localScale.x, 0.7f); // only the height follows the patience
    EXPECT_EQ(c->m_ImgTimer->localScale.z, 0.9f);
    c->m_ImgTimer->localScale.y = 0.3f;
    c->m_WaitingTimer = 2.0f; // served: patience jumps back up, the bar follows over a few ticks
    // After this tick the timer is 2.05 s and the bar heads for 0.795. A fifth of the way up from
    // 0.3 is about 0.4, which lies inside the bounds below; a jump straight to the target would
    // exceed them.
    s.Step(0.05f);
    float after = c->m_ImgTimer->localScale.y;
    EXPECT_GT(after, 0.3f);
    EXPECT_LT(after, 0.5f);
    s.Run(1.0f, 0.05f);
    // The target keeps sinking by 0.005 a tick, and a bar that closes a fifth of the distance each
    // time trails it by about 0.02. The tolerance of 0.03 allows for that lag, so the two are not
    // expected to be equal.
    EXPECT_NEAR(c->m_ImgTimer->localScale.y, 1 - c->m_WaitingTimer / 10, 0.03);
}

// ---- Angry and happy -------------------------------------------------------------------------

TEST(CustomerLeaving, TheAngryWorkIsDoneOnceThenTheCustomerTurnsBack) {
    LevelScene s;
    // The limit of 5 lets the single miss be counted without coming near the level's allowance,
    // which leaves the scene in play for the rest of the test.
    s.level().m_LevelTask = enumLevelTask::DontMissCustomer;
    s.level().m_NumberOfCustomersCanBeMissed = 5;
    Customer* c = s.Waiting(0, CS::WAITING_SAD, 9.99f, {Food(DONUT, {Ing(A)})}, 1);
    // 9.99 + 0.1 s passes the patience, but this tick only changes the state. The work of storming
    // off belongs to the next tick, which is why two separate steps are needed before anything is
    // checked.
    s.Step(0.1f); // angry
    s.Step(0.1f); // storms off: the cart closes, the point is free, the miss is counted
    EXPECT_EQ(c->m_CustomerState, CS::ANGRY);
    EXPECT_FALSE(c->m_OrderCartObj->activeSelf());
    EXPECT_TRUE(s.cm->m_CustomersOrderPoints[1].m_IsVacant);
    EXPECT_EQ(s.cm->m_TotalActiveCustomers, 0);
    EXPECT_EQ(s.lm->m_CustomersMissed, 1);
    // Many more angry ticks go by here. Were the work repeated, the active count would fall to -1
    // and the misses would climb with each tick.
    s.Run(1.7f, 0.1f); // still angry: nothing counted again
    EXPECT_EQ(c->m_CustomerState, CS::ANGRY);
    EXPECT_EQ(s.cm->m_TotalActiveCustomers, 0);
    EXPECT_EQ(s.lm->m_CustomersMissed, 1);
    // Storming off was followed by 1.7 s so far; these 0.4 s bring it to 2.1 s, safely past the
    // 2.0 s at which the customer turns back, whatever rounding the 0.1 s steps add.
    s.Run(0.4f, 0.1f); // 2.0 s after storming off
    EXPECT_EQ(c->m_CustomerState, CS::WALKING_BACK);
    EXPECT_EQ(s.Animation(c), "Walk");
    EXPECT_EQ(s.lm->m_CustomersMissed, 1);
}

TEST(CustomerLeaving, TheHappyWorkIsDoneOnceAndTheCartShrinksAway) {
    LevelScene s;
    Customer* c = s.Waiting(0, CS::HAPPY, 3, {Food(DONUT, {})});
    // This flag marks the happy work as still to be done. Completing an order sets it together
    // with the HAPPY state; since the test enters that state directly, it has to set the flag as
    // well, or no customer would be counted as served.
    c->m_PlayOnceHappy = true;
    s.Step(0.1f);
    EXPECT_FALSE(c->m_PlayOnceHappy);
    EXPECT_EQ(s.lm->m_CustomersServed, 1);
    EXPECT_EQ(s.cm->m_TotalActiveCustomers, 0);
    EXPECT_TRUE(s.cm->m_CustomersOrderPoints[0].m_IsVacant);
    EXPECT_EQ(s.CountEvents("sound m_SoundSourceCustomers CUSTOMER_SERVED"), 1);
    // With the step above, 0.5 s have now passed, so the cart must still have its full size. The
    // next second covers the shrink itself, and at 1.5 s the cart is at scale 0 while the customer
    // is still happy.
    s.Run(0.4f, 0.1f);
    EXPECT_EQ(c->m_OrderCartObj->localScale, Vec3(1, 1, 1)); // the shrink waits 0.5 s
    s.Run(1.0f, 0.1f);
    EXPECT_EQ(c->m_OrderCartObj->localScale, Vec3(0, 0, 0));
    EXPECT_EQ(s.lm->m_CustomersServed, 1);
    EXPECT_EQ(s.cm->m_TotalActiveCustomers, 0);
    EXPECT_EQ(s.CountEvents("CUSTOMER_SERVED"), 1);
    EXPECT_EQ(c->m_CustomerState, CS::HAPPY);
    // Brings the total to 2.2 s, past the 2.0 s of happiness. Only now is the cart switched off;
    // until then it was merely scaled to nothing.
    s.Run(0.7f, 0.1f);
    EXPECT_EQ(c->m_CustomerState, CS::WALKING_BACK);
    EXPECT_FALSE(c->m_OrderCartObj->activeSelf());
}

TEST(CustomerLeaving, TurningBackAtTheTargetCompletesTheLevelTwoSecondsLater) {
    LevelScene s;
    s.level().m_CustomersToServed = 2;
    // One customer is already counted, so the happy work of the next one brings the total to the
    // target of 2. The level is not completed by that count but by the turn back that follows.
    s.lm->m_CustomersServed = 1;
    s.lm->m_DiamondsEarned = 2;
    Customer* c = s.Waiting(0, CS::HAPPY, 1, {Food(DONUT, {})});
    c->m_PlayOnceHappy = true;
    // The balance is global and may already hold something, so the test compares with its value at
    // this point and not with 0.
    int diamonds = GlobalInfo::g_Diamonds;
    // At 1.9 s the target has long been reached, but the customer has not turned back and the menu
    // must be unchanged. The next 0.2 s cross the 2.0 s mark.
    s.Run(1.9f, 0.1f);
    EXPECT_EQ(s.ui->m_SelectedMenu, EnumMenus::GamePlay);
    s.Run(0.2f, 0.1f);
    // The turn back sets the state at once (generation and the level time stop) ...
    EXPECT_EQ(s.ui->m_SelectedMenu, EnumMenus::LevelComplete);
    EXPECT_EQ(GlobalInfo::g_Diamonds, diamonds);
    // ... the customer still walks off, and the level-complete screen follows 2.0 s later.
    s.Run(1.0f, 0.1f);
    EXPECT_GT(c->m_LerpMoveValue, 0);
    EXPECT_EQ(GlobalInfo::g_Diamonds, diamonds);
    // The total is now 4.2 s: 2.0 s of happiness and 2.0 s of delay, with a little room for the
    // 0.1 s steps. The 2 diamonds earned in the level reach the balance only at this point.
    s.Run(1.1f, 0.1f);
    EXPECT_EQ(GlobalInfo::g_Diamonds, diamonds + 2);
}

TEST(CustomerLeaving, TwoCustomersTurningBackAfterTheTargetCompleteTheLevelOnce) {
    // The second served customer turns back 1 s after the first has completed the level, with
    // the game left alone or paused in between.
    for (bool paused : {false, true}) {
        LevelScene s;
        s.level().m_CustomersToServed = 2;
        s.lm->m_DiamondsEarned = 3;
        Customer* first = s.Waiting(0, CS::HAPPY, 1, {Food(DONUT, {})}, 0);
        first->m_PlayOnceHappy = true;
        // The second customer is added 1 s later, so both are counted as served before the first
        // turns back at about 2 s. The second then turns back at about 3 s, when the target is
        // already met, and could complete the level again.
        s.Run(1.0f, 0.1f);
        Customer* second = s.Waiting(1, CS::HAPPY, 1, {Food(DONUT, {})}, 1);
        second->m_PlayOnceHappy = true;
        int diamonds = GlobalInfo::g_Diamonds;
        s.Run(1.2f, 0.1f);
        ASSERT_EQ(s.ui->m_SelectedMenu, EnumMenus::LevelComplete);
        // The pause falls between the completion and its delayed screen. The test does not restore
        // the menu itself: it expects LevelComplete to return on its own, after which the frozen
        // customers can finish walking off.
        if (paused) s.ui->m_SelectedMenu = EnumMenus::Paused;
        s.Run(8.0f, 0.1f);
        EXPECT_EQ(first->m_CustomerState, CS::NONE);
        EXPECT_EQ(second->m_CustomerState, CS::NONE);
        EXPECT_EQ(s.ui->m_SelectedMenu, EnumMenus::LevelComplete);
        // Completing twice would credit the 3 diamonds twice and give a rise of 6.
        EXPECT_EQ(GlobalInfo::g_Diamonds, diamonds + 3)
            << (paused ? "paused" : "left alone"); // credited once
    }
}

TEST(CustomerLeaving, BelowTheTargetTheTurnBackLeavesTheMenuAlone) {
    LevelScene s;
    // A timed level: the fixture's level has no customers to come, which would end a "don't burn"
    // level as out of customers.
    s.level().m_LevelTask = enumLevelTask::CompleteInTime;
    s.level().m_TimeToCompleteLevel = 100;
    s.level().m_CustomersToServed = 3;
    s.lm->m_CustomersServed = 1;
    Customer* c = s.Waiting(0, CS::HAPPY, 1, {Food(DONUT, {})});
    c->m_PlayOnceHappy = true;
    // Long enough for the whole departure: 2 s of happiness and about 2 s of walking at speed 0.5.
    // The level counts 1 + 1 = 2 served, one short of the target of 3.
    s.Run(5.0f, 0.1f);
    EXPECT_EQ(s.lm->m_CustomersServed, 2);
    EXPECT_EQ(c->m_CustomerState, CS::NONE);
    EXPECT_EQ(s.ui->m_SelectedMenu, EnumMenus::GamePlay);
}

// ---- Generation --------------------------------------------------------------------------------

TEST(Generation, TheFirstCustomerComesWhenTheGapHasPassedSinceTheTimerStartedAtOneAndAHalf) {
    LevelScene s;
    // Generation draws from the restaurant's choices, and with none the order would come out
    // empty, so the generation tests add one must-have donut.
    s.restaurant->m_OrdersChoice.m_FoodItems.push_back(Food(DONUT, {Ing(A, true)}));
    s.level().m_TotalNumberofCustomersToCome = 5;
    s.level().m_TimeGapBetweenCustomerGeneration = 3;
    EXPECT_EQ(s.cm->m_CustomerGenrationTimer, 1.5f);
    // 1.5 + 1.5 = 3.0 s equals the gap and is not enough, because the gap must be exceeded. The
    // following tick makes it 3.5 s and brings the customer.
    s.Run(1.5f, 0.5f); // 3.0 s: not beyond the gap
    EXPECT_EQ(s.lm->m_CustomersGenerated, 0);
    EXPECT_FLOAT_EQ(s.cm->m_CustomerGenrationTimer, 3.0f);
    s.Step(0.5f);
    EXPECT_EQ(s.lm->m_CustomersGenerated, 1);
    EXPECT_EQ(s.cm->m_TotalActiveCustomers, 1);
    // The timer restarts from 0 and the extra 0.5 s is dropped. The second customer therefore
    // needs more than a full 3 s again, seven ticks of 0.5 s.
    EXPECT_EQ(s.cm->m_CustomerGenrationTimer, 0);
    Customer* c = s.figure(0);
    EXPECT_EQ(c->m_CustomerState, CS::WALKING_TOWARDS);
    EXPECT_TRUE(c->gameObject()->activeSelf());
    EXPECT_EQ(s.Animation(c), "Walk");
    EXPECT_EQ(c->m_OrderPointIndex, 0);
    // The point is taken as soon as the customer is generated, not when it arrives, so the next
    // customer cannot be sent to a point somebody is still walking to.
    EXPECT_FALSE(s.cm->m_CustomersOrderPoints[0].m_IsVacant);
    // The next one after a full gap, at the next vacant point.
    s.Run(3.0f, 0.5f);
    EXPECT_EQ(s.lm->m_CustomersGenerated, 1);
    s.Step(0.5f);
    EXPECT_EQ(s.lm->m_CustomersGenerated, 2);
    EXPECT_EQ(s.figure(1)->m_OrderPointIndex, 1);
}

TEST(Generation, NeverMoreCustomersOnTheFloorThanAreStillNeeded) {
    struct Case {
        int target, served, active, atATime;
        bool comes;
    };
    // A customer comes when fewer are active than both the number still needed and the limit at a
    // time. In row two 5 - 1 = 4 are needed and 3 are active, so one comes; in row four 5 are
    // needed but the limit of 3 is reached.
    const Case cases[] = {
        {5, 2, 3, 4, false}, // three on the floor already cover the three still needed
        {5, 1, 3, 4, true},  {5, 2, 2, 4, true}, {5, 0, 3, 3, false}, // the floor is full
        {5, 5, 0, 3, false},                                          // the target is reached
    };
    for (const Case& k : cases) {
        LevelScene s(3, 4);
        s.restaurant->m_OrdersChoice.m_FoodItems.push_back(Food(DONUT, {Ing(A, true)}));
        s.level().m_TotalNumberofCustomersToCome = 20;
        s.level().m_CustomersToServed = k.target;
        s.level().m_MaxNumberOfCustomersAtATime = k.atATime;
        s.level().m_TimeGapBetweenCustomerGeneration = 0.5f;
        s.lm->m_CustomersServed = k.served;
        // Only the count is set; no figure is actually placed, so free figures and vacant points
        // are available in every row and the counts alone decide.
        s.cm->m_TotalActiveCustomers = k.active;
        s.Step(0.1f); // the gap has passed (1.6 s > 0.5 s)
        EXPECT_EQ(s.lm->m_CustomersGenerated, k.comes ? 1 : 0)
            << k.served << " served, " << k.active << " on the floor";
        EXPECT_EQ(s.cm->m_CustomerGenrationTimer, 0) << "the timer restarts whether or not anybody came";
    }
}

TEST(Generation, WithoutAFreeFigureTheAttemptRepeatsOnTheNextTick) {
    LevelScene s(1, 3);
    s.restaurant->m_OrdersChoice.m_FoodItems.push_back(Food(DONUT, {Ing(A, true)}));
    s.level().m_TotalNumberofCustomersToCome = 5;
    s.level().m_TimeGapBetweenCustomerGeneration = 1;
    // The only figure is busy while points are still vacant, so the missing figure is the sole
    // obstacle.
    s.Waiting(0, CS::WAITING_IDLE, 0, {Food(DONUT, {Ing(A)})}, 2);
    s.Step(0.1f);
    s.Step(0.1f);
    EXPECT_EQ(s.lm->m_CustomersGenerated, 0);
    // 1.5 + 0.1 + 0.1 = 1.7 s. Unlike an attempt turned down because of the customer counts, this
    // one keeps the timer running, so a customer comes on the first tick after a figure is free,
    // without another gap.
    EXPECT_FLOAT_EQ(s.cm->m_CustomerGenrationTimer, 1.7f); // not reset
    s.figure(0)->m_CustomerState = CS::NONE;               // the figure is back in the pool
    s.Step(0.1f);
    EXPECT_EQ(s.lm->m_CustomersGenerated, 1);
}

TEST(Generation, OnlyInPlayAndUntilAllCustomersOfTheLevelHaveCome) {
    LevelScene s;
    s.restaurant->m_OrdersChoice.m_FoodItems.push_back(Food(DONUT, {Ing(A, true)}));
    s.level().m_TotalNumberofCustomersToCome = 2;
    s.level().m_TimeGapBetweenCustomerGeneration = 0.2f;
    // LevelComplete still lets customers walk, but it must not bring new ones. The timer stays at
    // its starting 1.5 s, which shows that it is not even counted up.
    s.ui->m_SelectedMenu = EnumMenus::LevelComplete;
    s.Run(1.0f, 0.1f);
    EXPECT_EQ(s.lm->m_CustomersGenerated, 0);
    EXPECT_EQ(s.cm->m_CustomerGenrationTimer, 1.5f);
    s.ui->m_SelectedMenu = EnumMenus::GamePlay;
    // Two seconds hold many gaps of 0.2 s, so it is the level's total of 2 that stops the
    // generation, not a lack of time.
    s.Run(2.0f, 0.1f);
    EXPECT_EQ(s.lm->m_CustomersGenerated, 2);
    EXPECT_EQ(s.cm->m_TotalActiveCustomers, 2);
}

TEST(Generation, ATutorialLevelHasOneCustomerAtATimeWithItsFixedOrder) {
    LevelScene s;
    GameObject* donutPic = s.Picture("on_donut");
    // The restaurant offers only a wafer while the tutorial orders a donut, so the name of the
    // ordered item tells which of the two lists was used.
    s.restaurant->m_OrdersChoice.m_FoodItems.push_back(Food(WAFER, {Ing(A, true)}));
    s.level().m_TotalNumberofCustomersToCome = 3;
    s.level().m_TimeGapBetweenCustomerGeneration = 0.2f;
    // A list of tutorial steps that is not empty is what makes this a tutorial level; clearing it
    // further down turns the level back into an ordinary one.
    s.level().m_tutorialObjects.resize(2);
    s.level().m_OrdersChoiceTutorial.m_FoodItems.push_back(
        Food(DONUT, {Ing(A, true, 0, donutPic), Ing(B, false, 1), Ing(C, false, 1)}));
    s.Step(0.1f);
    ASSERT_EQ(s.lm->m_CustomersGenerated, 1);
    Customer* c = s.figure(0);
    // It stands at its order point on its first tick (the frame it came) and waits at once.
    EXPECT_EQ(c->m_CustomerState, CS::WAITING_IDLE);
    EXPECT_EQ(c->gameObject()->position(), s.cm->m_CustomersOrderPoints[0].m_OrderPos);
    // The whole tutorial item, unthinned, as the only item; its picture in slot 0.
    ASSERT_EQ(c->m_Order.m_FoodItems.size(), 1u);
    EXPECT_EQ(c->m_Order.m_FoodItems[0].m_Name, DONUT);
    // B and C are both optional and share slot 1, and random thinning keeps at most one of such a
    // pair. All three together can therefore only come from taking the tutorial item as it is.
    EXPECT_EQ(Kinds(c->m_Order.m_FoodItems[0]), (std::vector<EnumIngredients>{A, B, C}));
    EXPECT_EQ(Kinds(s.level().m_OrdersChoiceTutorial.m_FoodItems[0]), (std::vector<EnumIngredients>{A, B, C}))
        << "the tutorial's choice is as authored";
    GameObject* slot0 = c->m_OrderCartObj->child(0);
    // Only A was given a picture, so the slot holds one child although the item has three
    // ingredients.
    ASSERT_EQ(slot0->childCount(), 1u);
    EXPECT_EQ(slot0->child(0)->sprite->picture, "kitchen/on_donut");
    EXPECT_TRUE(slot0->activeSelf());
    // While steps remain, nobody else comes, and the gap timer stands still.
    s.Run(2.0f, 0.1f);
    EXPECT_EQ(s.lm->m_CustomersGenerated, 1);
    EXPECT_EQ(s.cm->m_CustomerGenrationTimer, 0);
    // With the steps done the level goes on as usual.
    s.level().m_tutorialObjects.clear();
    s.Run(0.3f, 0.1f);
    EXPECT_EQ(s.lm->m_CustomersGenerated, 2);
    EXPECT_EQ(s.figure(1)->m_Order.m_FoodItems[0].m_Name, WAFER);
}

// ---- Picking a figure and an order point -------------------------------------------------------

TEST(Generation, TheFreeFigureWithTheLowestIdBelowTenThousandIsPicked) {
    struct Case {
        std::vector<int> ids;
        std::vector<bool> busy;
        int expected;
    };
    // The search takes the lowest id that is still under 10000, and a later figure replaces an
    // earlier one only with a strictly lower id. 9999 is the last id that can be picked; when no
    // figure qualifies the result is -1.
    const Case cases[] = {
        {{3, 1, 1}, {false, false, false}, 1}, // equal ids: the earlier figure
        {{5, 2, 4}, {false, true, false}, 2},  // busy figures are skipped
        {{9999, 10000}, {false, false}, 0},
        {{10000, 10001}, {false, false}, -1},
        {{0, 0}, {true, true}, -1},
    };
    for (const Case& k : cases) {
        LevelScene s(static_cast<int>(k.ids.size()));
        for (size_t i = 0; i < k.ids.size(); ++i) {
            s.figure(static_cast<int>(i))->m_Id = k.ids[i];
            if (k.busy[i]) s.figure(static_cast<int>(i))->m_CustomerState = CS::WAITING_IDLE;
        }
        EXPECT_EQ(s.cm->GetNewCustomerIndex(), k.expected);
        // Being picked raises the figure's id by one, which moves it behind the others for the
        // next pick. Every other id must stay as it was, and with -1 none changes at all.
        for (size_t i = 0; i < k.ids.size(); ++i)
            EXPECT_EQ(s.figure(static_cast<int>(i))->m_Id,
                      k.ids[i] + (static_cast<int>(i) == k.expected ? 1 : 0));
    }
}

TEST(Generation, FiguresWithEqualIdsTakeTurns) {
    LevelScene s(3);
    std::vector<int> picked;
    // Starting from equal ids, the first pick makes them 1, 0, 0, the second 1, 1, 0, and the
    // third evens them out again, so the figures come round in turn.
    for (int n = 0; n < 6; ++n) picked.push_back(s.cm->GetNewCustomerIndex());
    EXPECT_EQ(picked, (std::vector<int>{0, 1, 2, 0, 1, 2}));
}

TEST(Generation, TheFirstVacantOrderPointIsTakenAndNoneVacantChangesNothing) {
    LevelScene s(2, 3);
    s.cm->m_CustomersOrderPoints[0].m_IsVacant = false;
    s.cm->AssignVacantOrderPointToCustomer(0);
    EXPECT_EQ(s.figure(0)->m_OrderPointIndex, 1);
    EXPECT_FALSE(s.cm->m_CustomersOrderPoints[1].m_IsVacant);
    s.cm->m_CustomersOrderPoints[2].m_IsVacant = false;
    // All three points are taken by now. The index is preset so that a failed assignment, which
    // must leave it alone, can be told from one that writes a value.
    s.figure(1)->m_OrderPointIndex = 2;
    s.cm->AssignVacantOrderPointToCustomer(1);
    EXPECT_EQ(s.figure(1)->m_OrderPointIndex, 2);
}

TEST(Generation, TheFiguresAreNumberedByTheirPlaceInThePool) {
    LevelScene s(4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s.figure(i)->m_Index, i);
}

// ---- Random orders -----------------------------------------------------------------------------

TEST(RandomOrders, AnOrderHasExactlyTheLevelsNumberOfItemsWithTheirOwnListsAndPictures) {
    // Three items are drawn from two choices, so at least one choice is used twice. That makes it
    // matter that each ordered item has an ingredient list of its own.
    LevelScene s;
    GameObject* donut = s.Picture("on_donut");
    GameObject* choco = s.Picture("on_donut_chocolate");
    GameObject* wafer = s.Picture("on_waffle");
    s.restaurant->m_OrdersChoice.m_FoodItems.push_back(
        Food(DONUT, {Ing(A, true, 0, donut), Ing(B, false, 1, choco)}));
    s.restaurant->m_OrdersChoice.m_FoodItems.push_back(
        Food(WAFER, {Ing(EnumIngredients::WAFER, true, 0, wafer)}));
    s.level().m_MaxNumberOfItemsPerCustomer = 3;
    // The seed makes the run repeatable. The checks below do not depend on what is drawn, because
    // they compare each cart slot with the item that was actually put in the order.
    Engine::Current()->random.Seed(11);
    // Called directly for figure 0, which bypasses the gap timer, the counts and the assignment of
    // an order point.
    s.cm->CreateOrderToAddCustomersCart(0);
    Customer* c = s.figure(0);
    ASSERT_EQ(c->m_Order.m_FoodItems.size(), 3u);
    EXPECT_EQ(c->m_CustomerState, CS::WALKING_TOWARDS);
    EXPECT_TRUE(c->gameObject()->activeSelf());
    EXPECT_EQ(c->m_LerpMoveValue, 0);
    for (int k = 0; k < 3; ++k) {
        const FoodItem& item = c->m_Order.m_FoodItems[static_cast<size_t>(k)];
        EXPECT_EQ(item.m_FoodRelatedObjectsInUI, nullptr);
        // Slot k holds one picture per ingredient of item k, in order, drawn above the cart.
        GameObject* slot = c->m_OrderCartObj->child(static_cast<size_t>(k));
        // Both choices have a picture for each ingredient, so the numbers must agree: one child if
        // the chocolate was thinned out of a donut, two if it was kept.
        ASSERT_EQ(slot->childCount(), item.m_Ingredients.size());
        EXPECT_TRUE(slot->activeSelf());
        for (size_t i = 0; i < item.m_Ingredients.size(); ++i) {
            EXPECT_EQ(slot->child(i)->sprite->picture, item.m_Ingredients[i].m_ImgFoodItem->sprite->picture);
            EXPECT_GT(slot->child(i)->sprite->sortingOrder, c->m_OrderCartObj->sprite->sortingOrder);
            EXPECT_TRUE(slot->child(i)->activeSelf());
        }
    }
    // Thinning removes ingredients from the order's own copy. If it worked on the restaurant's
    // list, the choices would shrink from customer to customer.
    EXPECT_EQ(s.restaurant->m_OrdersChoice.m_FoodItems[0].m_Ingredients.size(), 2u); // choices untouched
}

TEST(RandomOrders, ACopiedCustomersOrderIsItsOwn) {
    LevelScene s;
    // Both ingredients are must-haves, so thinning removes nothing and each item is known to be
    // {A, B} without fixing a seed.
    s.restaurant->m_OrdersChoice.m_FoodItems.push_back(Food(DONUT, {Ing(A, true, 0), Ing(B, true, 1)}));
    s.level().m_MaxNumberOfItemsPerCustomer = 2;
    s.cm->CreateOrderToAddCustomersCart(0);
    Customer* original = s.figure(0);
    ASSERT_EQ(original->m_Order.m_FoodItems.size(), 2u);
    GameObject* copied = Engine::Current()->scene().Instantiate(original->gameObject(), nullptr);
    Customer* copy = copied->GetComponent<Customer>();
    ASSERT_NE(copy, nullptr);
    // The copy's order ends and its items are refilled: the original's order stays as it was.
    copy->EndOrder();
    FoodItem item = copy->NewItem();
    item.m_Ingredients.push_back(Ing(C));
    copy->m_Order.m_FoodItems.push_back(item);
    ASSERT_EQ(original->m_Order.m_FoodItems.size(), 2u);
    for (const FoodItem& f : original->m_Order.m_FoodItems)
        EXPECT_EQ(Kinds(f), (std::vector<EnumIngredients>{A, B}));
}

TEST(RandomOrders, ASeededRunDrawsTheSameOrders) {
    // Each run gets a new scene and seeds the generator after the setup, so anything drawn while
    // the scene was built cannot shift the sequence. Twenty orders of three items make it
    // practically impossible for two different seeds to agree by chance.
    auto draw = [](uint64_t seed) {
        LevelScene s;
        s.restaurant->m_OrdersChoice.m_FoodItems.push_back(
            Food(DONUT, {Ing(A, true), Ing(B, false, 1), Ing(C, false, 2)}));
        s.restaurant->m_OrdersChoice.m_FoodItems.push_back(Food(WAFER, {Ing(EnumIngredients::WAFER, true)}));
        s.level().m_MaxNumberOfItemsPerCustomer = 3;
        Engine::Current()->random.Seed(seed);
        std::vector<std::vector<EnumIngredients>> orders;
        for (int n = 0; n < 20; ++n) {
            s.cm->CreateOrderToAddCustomersCart(0);
            for (const FoodItem& f : s.figure(0)->m_Order.m_FoodItems) orders.push_back(Kinds(f));
        }
        return orders;
    };
    EXPECT_EQ(draw(7), draw(7));
    EXPECT_NE(draw(7), draw(8));
}

TEST(RandomOrders, AnItemThinnedToNothingIsServedFromTheStartAndShowsNoPicture) {
    LevelScene s;
    GameObject* choco = s.Picture("on_donut_chocolate");
    // The only ingredient is optional, so about every second draw leaves nothing. Forty attempts
    // without an empty item would have odds of about one in 2 to the power of 40.
    s.restaurant->m_OrdersChoice.m_FoodItems.push_back(Food(DONUT, {Ing(B, false, 1, choco)}));
    s.level().m_MaxNumberOfItemsPerCustomer = 1;
    Customer* c = s.figure(0);
    bool sawEmpty = false;
    for (int n = 0; n < 40 && !sawEmpty; ++n) {
        // Destroyed children leave their parent only with the next tick, so the index can run
        // through the list undisturbed. The tick has to come before the next draw, or an old
        // picture would be counted as one of the new order's.
        for (size_t i = 0; i < c->m_OrderCartObj->child(0)->childCount(); ++i)
            Engine::Current()->scene().Destroy(c->m_OrderCartObj->child(0)->child(i));
        s.Step(0); // the old pictures go
        // Switched off here so that an active slot after the draw could only have been activated
        // by the draw itself.
        c->m_OrderCartObj->child(0)->SetActive(false);
        s.cm->CreateOrderToAddCustomersCart(0);
        if (!c->m_Order.m_FoodItems[0].m_Ingredients.empty()) continue;
        sawEmpty = true;
        EXPECT_EQ(c->m_OrderCartObj->child(0)->childCount(), 0u);
        EXPECT_FALSE(c->m_OrderCartObj->child(0)->activeSelf());
        // A dish can never match the empty item.
        c->m_CustomerState = CS::WAITING_IDLE;
        // Name and length (0) are equal here, yet it must not match. An empty ingredient list
        // means that the item is served, so a match would serve it a second time.
        FoodContainer empty = Dish(DONUT, {});
        EXPECT_FALSE(s.cm->FindCustomerToServeOrder(empty));
    }
    EXPECT_TRUE(sawEmpty);
}

namespace {
// Thins one order choice many times over and counts each outcome by its ingredient kinds.
std::map<std::vector<EnumIngredients>, int> ThinningOutcomes(const std::vector<Ingredient>& choice,
                                                             int draws) {
    // The fixed seed makes the counts the same on each run, so the tolerances used by the callers
    // cannot fail now and then by bad luck.
    LevelScene s;
    s.restaurant->m_OrdersChoice.m_FoodItems.push_back(Food(DONUT, choice));
    Engine::Current()->random.Seed(2024);
    std::map<std::vector<EnumIngredients>, int> counts;
    for (int n = 0; n < draws; ++n) {
        s.cm->CreateOrderToAddCustomersCart(0);
        // Only the first item of the order is counted, so one draw gives one outcome however many
        // items the level asks for.
        counts[Kinds(s.figure(0)->m_Order.m_FoodItems[0])] += 1;
    }
    return counts;
}

// Looking up an outcome that was never drawn inserts it with a count of 0. That is why the map is
// not const and why the callers check the number of outcomes before they ask for shares.
double Share(std::map<std::vector<EnumIngredients>, int>& counts, const std::vector<EnumIngredients>& kinds,
             int draws) {
    return counts[kinds] / static_cast<double>(draws);
}
} // namespace

// B and C share slot 1, so {A, B, C} must not occur, which leaves three outcomes adding up to 1.
// The two alternatives are not equally likely: the later one in the list, C, survives three times
// as often as B.
TEST(RandomOrders, ThinningAMustHaveBaseWithTwoAlternativesGivesHalfThreeEighthsAndAnEighth) {
    const int draws = 16000;
    auto counts = ThinningOutcomes({Ing(A, true, 0), Ing(B, false, 1), Ing(C, false, 1)}, draws);
    EXPECT_EQ(counts.size(), 3u); // nothing else ever comes out
    // With 16000 draws the standard deviation of a share of one half is about 0.004, so 0.015
    // leaves nearly four of them.
    EXPECT_NEAR(Share(counts, {A}, draws), 0.5, 0.015);
    EXPECT_NEAR(Share(counts, {A, C}, draws), 0.375, 0.015);
    EXPECT_NEAR(Share(counts, {A, B}, draws), 0.125, 0.015);
}

TEST(RandomOrders, ThinningAnOrderStartingWithAlternativesKeepsAtMostOneOfThem) {
    // The first ingredient is optional and shares its slot: the scan steps back before the start
    // of the list, where there is nothing to compare. The odds stay those of the alternatives.
    const int draws = 16000;
    auto counts = ThinningOutcomes({Ing(B, false, 1), Ing(C, false, 1)}, draws);
    EXPECT_EQ(counts.size(), 3u);
    // Without a must-have base the empty list takes the place that {A} has in the test above, with
    // the same odds of one half.
    EXPECT_NEAR(Share(counts, {}, draws), 0.5, 0.015);
    EXPECT_NEAR(Share(counts, {C}, draws), 0.375, 0.015);
    EXPECT_NEAR(Share(counts, {B}, draws), 0.125, 0.015);
}

TEST(RandomOrders, AUniqueMustHaveFirstStaysFirstAndNoSlotIsTakenTwice) {
    // The lists cover the awkward layouts: alternatives for slot 1 that are not next to each other
    // (DRINK comes after the slot 2 pair), a must-have sharing its slot with optional ingredients,
    // and slot ids with a gap.
    const std::vector<Ingredient> choices[] = {
        {Ing(A, true, 0), Ing(B, false, 1), Ing(C, false, 1), Ing(EnumIngredients::DONUT_LEMON_TOP, false, 2),
         Ing(EnumIngredients::WAFER, false, 2), Ing(EnumIngredients::DRINK, false, 1)},
        {Ing(A, true, 0), Ing(B, true, 1), Ing(C, false, 1), Ing(EnumIngredients::DONUT_LEMON_TOP, false, 1)},
        {Ing(A, true, 0), Ing(B, false, 3), Ing(C, false, 4)},
    };
    for (const auto& choice : choices) {
        std::map<EnumIngredients, int> slotOf;
        // Outcomes carry only kinds, so the slot is looked up by kind. This works because no kind
        // occurs twice within one of these choices.
        for (const Ingredient& i : choice) slotOf[i.m_Ingredient] = i.m_ID;
        for (const auto& [kinds, n] : ThinningOutcomes(choice, 3000)) {
            ASSERT_FALSE(kinds.empty());
            EXPECT_EQ(kinds[0], A);
            std::map<int, int> perSlot;
            // The counter is raised before the comparison, so the second ingredient that claims a
            // slot yields 2 and fails.
            for (EnumIngredients k : kinds) EXPECT_EQ(++perSlot[slotOf[k]], 1) << "drawn " << n << " times";
        }
    }
}

TEST(RandomOrders, DistinctSlotsDropEachOptionalIngredientWithOddsOneHalf) {
    const int draws = 8000;
    auto counts = ThinningOutcomes({Ing(A, true, 0), Ing(B, false, 1), Ing(C, false, 2)}, draws);
    EXPECT_EQ(counts.size(), 4u);
    // B and C have slots of their own and are dropped independently, so each of the four outcomes
    // has odds of 1/2 * 1/2 = 1/4.
    for (const auto& kinds : {std::vector<EnumIngredients>{A}, {A, B}, {A, C}, {A, B, C}})
        EXPECT_NEAR(Share(counts, kinds, draws), 0.25, 0.015);
}

TEST(RandomOrders, WithNoOrderChoicesLeftTheOrderIsEmpty) {
    LevelScene s;
    s.level().m_MaxNumberOfItemsPerCustomer = 2;
    // Two items are asked for, but there is nothing to draw from. The order stays empty, with no
    // placeholder items, and the figure is still sent on its way.
    s.cm->CreateOrderToAddCustomersCart(0);
    EXPECT_TRUE(s.figure(0)->m_Order.m_FoodItems.empty());
    EXPECT_EQ(s.figure(0)->m_CustomerState, CS::WALKING_TOWARDS);
}

// ---- Serving ------------------------------------------------------------------------------------

TEST(Serving, ADishMatchesAnItemOfTheSameNameAndLengthHoldingEveryOrderedIngredient) {
    struct Case {
        const char* what;
        std::vector<Ingredient> ordered;
        EnumFoodItems dishName;
        std::vector<EnumIngredients> dish;
        bool served;
    };
    // The check runs in one direction only: each ordered ingredient has to be in the dish, and the
    // lengths must agree. That is why [A, A] accepts [A, B]: both are of length 2, A is found both
    // times, and B is never asked about.
    const Case cases[] = {
        {"same ingredients", {Ing(A), Ing(B)}, DONUT, {A, B}, true},
        {"another order of placing", {Ing(A), Ing(B)}, DONUT, {B, A}, true},
        {"[A, A] by [A, B]", {Ing(A), Ing(A)}, DONUT, {A, B}, true},
        {"one ingredient fewer", {Ing(A), Ing(B)}, DONUT, {A}, false},
        {"one ingredient more", {Ing(A), Ing(B)}, DONUT, {A, B, C}, false},
        {"an ordered ingredient missing", {Ing(A), Ing(B)}, DONUT, {A, C}, false},
        {"another food item", {Ing(A), Ing(B)}, WAFER, {A, B}, false},
    };
    for (const Case& k : cases) {
        LevelScene s;
        // The wafer is a second item that none of the dishes fits, so a successful serve leaves
        // the order incomplete and the donut item can still be inspected.
        Customer* c = s.Waiting(0, CS::WAITING_IDLE, 1, {Food(DONUT, k.ordered), Food(WAFER, {Ing(C)})});
        FoodContainer dish = Dish(k.dishName, k.dish, s.dishImage);
        EXPECT_EQ(s.cm->FindCustomerToServeOrder(dish), k.served) << k.what;
        // A served item stays in the order with its ingredients cleared; the list of items does
        // not get shorter, so the item numbers keep matching the cart slots.
        EXPECT_EQ(c->m_Order.m_FoodItems[0].m_Ingredients.empty(), k.served) << k.what;
        EXPECT_EQ(dish.m_FoodItem.m_Ingredients.size(), k.dish.size()) << "the dish itself is left as it is";
    }
}

TEST(Serving, TheLongestWaitingCustomerGetsTheDishAndEqualWaitsGoToTheEarlierFigure) {
    struct Case {
        float first, second;
        int winner;
    };
    const Case cases[] = {{3, 5, 1}, {5, 3, 0}, {4, 4, 0}};
    for (const Case& k : cases) {
        LevelScene s;
        s.Waiting(0, CS::WAITING_IDLE, k.first, {Food(DONUT, {Ing(A)}), Food(DONUT, {Ing(B)})}, 0);
        // In every row the second customer is sad and the first idle. Only the waiting time
        // counts, not the mood: with 4 s each the dish goes to the first figure, although the
        // other one is sad.
        s.Waiting(1, k.second > 2.5f ? CS::WAITING_SAD : CS::WAITING_IDLE, k.second,
                  {Food(DONUT, {Ing(A)}), Food(DONUT, {Ing(B)})}, 1);
        FoodContainer dish = Dish(DONUT, {A});
        ASSERT_TRUE(s.cm->FindCustomerToServeOrder(dish));
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(s.figure(i)->m_Order.m_FoodItems[0].m_Ingredients.empty(), i == k.winner)
                << k.first << " vs " << k.second;
    }
}

TEST(Serving, OnlyWaitingCustomersAreServed) {
    for (CS state : {CS::NONE, CS::WALKING_TOWARDS, CS::ANGRY, CS::HAPPY, CS::WALKING_BACK}) {
        LevelScene s;
        // This customer has waited 9 s against 1 s, so it would win the dish if its state were not
        // looked at.
        s.Waiting(0, state, 9, {Food(DONUT, {Ing(A)})}, 0);
        Customer* patient =
            s.Waiting(1, CS::WAITING_IDLE, 1, {Food(DONUT, {Ing(A)}), Food(DONUT, {Ing(B)})}, 1);
        FoodContainer dish = Dish(DONUT, {A});
        EXPECT_TRUE(s.cm->FindCustomerToServeOrder(dish)) << EnumName(state);
        EXPECT_TRUE(patient->m_Order.m_FoodItems[0].m_Ingredients.empty()) << EnumName(state);
        // The patient customer now lacks only B, and the other one still wants A but is not
        // waiting. The dish must be refused and not fall to the customer in the wrong state.
        FoodContainer again = Dish(DONUT, {A});
        EXPECT_FALSE(s.cm->FindCustomerToServeOrder(again)) << EnumName(state);
    }
}

TEST(Serving, TheSameDishOrderedTwiceServesTheFirstItemFirst) {
    LevelScene s;
    Customer* c = s.Waiting(0, CS::WAITING_IDLE, 1,
                            {Food(DONUT, {Ing(A)}), Food(WAFER, {Ing(C)}), Food(DONUT, {Ing(A)})});
    FoodContainer dish = Dish(DONUT, {A});
    ASSERT_TRUE(s.cm->FindCustomerToServeOrder(dish));
    EXPECT_TRUE(c->m_Order.m_FoodItems[0].m_Ingredients.empty());
    EXPECT_FALSE(c->m_Order.m_FoodItems[2].m_Ingredients.empty());
    // The same dish can be offered again because serving does not use up its ingredients. The
    // first item is now empty and no longer matches, so the search goes on to the third.
    ASSERT_TRUE(s.cm->FindCustomerToServeOrder(dish));
    EXPECT_TRUE(c->m_Order.m_FoodItems[2].m_Ingredients.empty());
    EXPECT_EQ(c->m_CustomerState, CS::WAITING_IDLE); // the wafer is still to come
}

TEST(Serving, APartialServeGivesBackAThirdOfThePatience) {
    struct Case {
        CS state;
        float timer, expected;
    };
    // A third of the 10 s patience is 3.33 s. From 8.0 s the timer drops to 4.67 s, under the half
    // of 5 s; from 2.0 s it would be -1.33 s and is held at 0; from 9.5 s it only gets down to
    // 6.17 s.
    const Case cases[] = {
        {CS::WAITING_SAD, 8.0f, 8.0f - 10.0f / 3}, // about 4.67 s: patient again
        {CS::WAITING_IDLE, 2.0f, 0},               // never below 0
        {CS::WAITING_SAD, 9.5f, 9.5f - 10.0f / 3}, // 6.17 s: still sad
    };
    for (const Case& k : cases) {
        LevelScene s;
        Customer* c = s.Waiting(0, k.state, k.timer, {Food(DONUT, {Ing(A)}), Food(WAFER, {Ing(C)})});
        c->m_ImgTimerSprite->sprite->color = k.state == CS::WAITING_SAD ? Color::Red() : Color::Green();
        // Puts the bar where it would have settled before the serve, for example at 0.2 for 8.0 s,
        // so that the rise can be measured from there.
        c->m_ImgTimer->localScale.y = 1 - k.timer / 10;
        FoodContainer dish = Dish(DONUT, {A});
        ASSERT_TRUE(s.cm->FindCustomerToServeOrder(dish));
        EXPECT_NEAR(c->m_WaitingTimer, k.expected, 1e-4) << k.timer;
        bool patient = k.expected < 5;
        EXPECT_EQ(c->m_CustomerState, patient ? CS::WAITING_IDLE : CS::WAITING_SAD) << k.timer;
        // The badge comes back along with the patience, so a customer who had turned sad can earn
        // a diamond again.
        EXPECT_EQ(c->m_ImgDiamondOrderCart->activeSelf(), patient) << k.timer;
        EXPECT_EQ(c->m_ImgTimerSprite->sprite->color, patient ? Color::Green() : Color::Red()) << k.timer;
        if (k.state == CS::WAITING_SAD && patient) {
            EXPECT_EQ(s.Animation(c), "Idle");
        }
        // The bar starts rising towards the refilled patience, not jumping there.
        EXPECT_GT(c->m_ImgTimer->localScale.y, 1 - k.timer / 10);
        EXPECT_LT(c->m_ImgTimer->localScale.y, 1 - c->m_WaitingTimer / 10 - 0.01f);
    }
}

TEST(Serving, APartialServeTurnsPatientBelowTheSameHalfThatTurnsSad) {
    struct Case {
        float patience, timer;
        CS expected;
    };
    // A third of the patience comes back; the customer is patient again strictly below half of
    // its own patience, as a tick turns it sad strictly above half.
    const Case cases[] = {
        {9.0f, 7.5f, CS::WAITING_SAD},   // back to 4.5 s, exactly half: still sad
        {12.0f, 9.9f, CS::WAITING_IDLE}, // back to 5.9 s, under 6 s
        {12.0f, 10.1f, CS::WAITING_SAD}, // back to 6.1 s, over 6 s
        {4.0f, 3.2f, CS::WAITING_IDLE},  // back to 1.87 s, under 2 s
    };
    // The patience differs from row to row to show that the limit follows it. With a fixed limit
    // of 5 s the first row (4.5 s) would turn patient and the second (5.9 s) would stay sad, both
    // wrong.
    for (const Case& k : cases) {
        LevelScene s;
        Customer* c = s.Waiting(0, CS::WAITING_SAD, k.timer, {Food(DONUT, {Ing(A)}), Food(WAFER, {Ing(C)})});
        c->m_WaitingTimeMax = k.patience;
        c->m_ImgTimerSprite->sprite->color = Color::Red();
        c->m_ImgDiamondOrderCart->SetActive(false);
        FoodContainer dish = Dish(DONUT, {A});
        ASSERT_TRUE(s.cm->FindCustomerToServeOrder(dish));
        bool patient = k.expected == CS::WAITING_IDLE;
        EXPECT_EQ(c->m_CustomerState, k.expected) << k.patience << " s, waited " << k.timer;
        EXPECT_EQ(c->m_ImgDiamondOrderCart->activeSelf(), patient) << k.patience << " s, waited " << k.timer;
        EXPECT_EQ(c->m_ImgTimerSprite->sprite->color, patient ? Color::Green() : Color::Red());
        // The next tick keeps the mood: the serve and the tick agree on the threshold.
        s.Step(0);
        EXPECT_EQ(c->m_CustomerState, k.expected) << k.patience << " s, waited " << k.timer;
    }
}

// Both rows wait only 1 s, so the mood is decided by the state that is set and not by the timer.
// The state at the moment of the last serve is what counts for the diamond.
TEST(Serving, CompletingTheOrderMakesTheCustomerHappyWithADiamondOnlyWhilePatient) {
    for (CS state : {CS::WAITING_IDLE, CS::WAITING_SAD}) {
        LevelScene s;
        Customer* c = s.Waiting(0, state, 1, {Food(DONUT, {Ing(A)}), Food(WAFER, {Ing(C)})});
        FoodContainer donut = Dish(DONUT, {A});
        FoodContainer wafer = Dish(WAFER, {C});
        ASSERT_TRUE(s.cm->FindCustomerToServeOrder(donut));
        c->m_CustomerState = state; // the partial serve above may have made it patient
        ASSERT_TRUE(s.cm->FindCustomerToServeOrder(wafer));
        bool patient = state == CS::WAITING_IDLE;
        EXPECT_EQ(c->m_CustomerState, CS::HAPPY);
        // The flag is only raised here; the counting, the sound and the freeing of the order point
        // follow on the next tick.
        EXPECT_TRUE(c->m_PlayOnceHappy);
        EXPECT_EQ(s.Animation(c), "Happy");
        EXPECT_EQ(s.lm->m_DiamondsEarned, patient ? 1 : 0) << EnumName(state);
        EXPECT_EQ(s.cm->objDiamondsList.size(), patient ? 1u : 0u) << EnumName(state);
    }
}

TEST(Serving, TheEarnedDiamondFliesFromTheBadgeToTheIconWhichThenPulses) {
    LevelScene s;
    Customer* c = s.Waiting(0, CS::WAITING_IDLE, 1, {Food(DONUT, {Ing(A)})}, 2);
    FoodContainer dish = Dish(DONUT, {A});
    ASSERT_TRUE(s.cm->FindCustomerToServeOrder(dish));
    ASSERT_EQ(s.cm->objDiamondsList.size(), 1u);
    GameObject* flying = s.cm->objDiamondsList[0];
    // The flying copy is a sibling of the icon, so both share the same coordinates and the copy
    // can head directly for the icon's position.
    EXPECT_EQ(flying->parent(), s.diamondIcon->parent());
    // The copy crosses the screen during play and must not catch clicks meant for what lies
    // beneath it.
    EXPECT_FALSE(flying->sprite->raycastTarget);
    // The badge stands in the level's world and the icon on the screen, so the start of the flight
    // is the badge's place converted to pixels of a 1280 by 720 view.
    Vec3 badge = WorldToScreenPoint(s.camera, c->m_ImgDiamondOrderCart->position(), 1280, 720);
    EXPECT_NEAR(flying->position().x, badge.x, 0.01);
    EXPECT_NEAR(flying->position().y, badge.y, 0.01);
    s.Run(0.5f, 0.1f);
    EXPECT_EQ(s.cm->objDiamondsList.size(), 1u);
    // At 0.5 s the diamond was still under way and at 1.1 s it must have arrived; the pulse begins
    // only with the arrival.
    s.Run(0.6f, 0.1f);
    EXPECT_TRUE(s.cm->objDiamondsList.empty());
    EXPECT_EQ(s.diamondIcon->parent()->childCount(), 1u + 2u); // the copy is gone: icon, bar, text
    EXPECT_GT(s.diamondIcon->localScale.x, 1.0f);              // the pulse is under way
    s.Run(1.5f, 0.1f);
    // The pulse must end at exactly the size it started from, or each further diamond would leave
    // the icon a little larger or smaller.
    EXPECT_NEAR(s.diamondIcon->localScale.x, 1, 1e-5);
    EXPECT_NEAR(s.diamondIcon->localScale.y, 1, 1e-5);
}

TEST(Serving, TheServedItemFliesFromTheDishToItsSlotAndThenLeavesIt) {
    LevelScene s;
    GameObject* donut = s.Picture("on_donut");
    GameObject* wafer = s.Picture("on_waffle");
    s.restaurant->m_OrdersChoice.m_FoodItems.push_back(Food(DONUT, {Ing(A, true, 0, donut)}));
    s.restaurant->m_OrdersChoice.m_FoodItems.push_back(
        Food(WAFER, {Ing(EnumIngredients::WAFER, true, 0, wafer)}));
    s.level().m_MaxNumberOfItemsPerCustomer = 2;
    Customer* c = s.figure(0);
    // Draw until the order is a donut and a wafer, in either order.
    for (int n = 0; n < 50; ++n) {
        // The previous draw has to be cleared away first: the reset ends its order and the tick of
        // zero length lets its pictures go, so the slots hold only what the next draw puts there.
        s.cm->ResetCustomer(0);
        s.Step(0);
        s.cm->CreateOrderToAddCustomersCart(0);
        if (c->m_Order.m_FoodItems[0].m_Name != c->m_Order.m_FoodItems[1].m_Name) break;
    }
    // The loop can also end without a mixed order, so this is checked before the test relies on
    // there being one donut and one wafer.
    ASSERT_NE(c->m_Order.m_FoodItems[0].m_Name, c->m_Order.m_FoodItems[1].m_Name);
    // The position of the donut in the order is also the number of its cart slot, so this one
    // index finds both the item and its pictures.
    int j = c->m_Order.m_FoodItems[0].m_Name == DONUT ? 0 : 1;
    // The draw leaves the figure walking with its cart not yet opened by an arrival; both are set
    // by hand to skip the walk.
    c->m_CustomerState = CS::WAITING_IDLE;
    c->m_OrderCartObj->SetActive(true);
    GameObject* slot = c->m_OrderCartObj->child(static_cast<size_t>(j));
    GameObject* other = c->m_OrderCartObj->child(static_cast<size_t>(1 - j));

    FoodContainer dish = Dish(DONUT, {A}, s.dishImage);
    ASSERT_TRUE(s.cm->FindCustomerToServeOrder(dish));
    ASSERT_EQ(s.cm->objEmpty.size(), 1u);
    GameObject* copy = s.cm->objEmpty[0];
    // The copy that flies is a child of the slot but starts at the dish, so arriving means coming
    // to rest at its own parent.
    EXPECT_EQ(copy->parent(), slot);
    EXPECT_EQ(copy->childCount(), 1u); // the slot's picture came along
    // The flight starts at the dish.
    EXPECT_NEAR(copy->position().x, s.dishImage->position().x, 1e-4);
    EXPECT_NEAR(copy->position().y, s.dishImage->position().y, 1e-4);
    s.Run(0.3f, 0.1f);
    // The slot lies above the dish, so after 0.3 s the copy must have climbed visibly; at 0.6 s
    // the flight is over.
    EXPECT_GT(copy->position().y, s.dishImage->position().y + 1);
    s.Run(0.3f, 0.1f);
    EXPECT_TRUE(s.cm->objEmpty.empty());
    EXPECT_EQ(slot->childCount(), 0u); // the served item's pictures are gone with the copy
    // The wafer has not been served, so its picture has to stay in the cart.
    EXPECT_EQ(other->childCount(), 1u);
}

// ---- Returning a figure ------------------------------------------------------------------------

TEST(ReturningAFigure, ResetClearsTheVisitAndHidesTheFigure) {
    LevelScene s;
    GameObject* donut = s.Picture("on_donut");
    s.restaurant->m_OrdersChoice.m_FoodItems.push_back(Food(DONUT, {Ing(A, true, 0, donut)}));
    s.level().m_MaxNumberOfItemsPerCustomer = 2;
    // The second figure is used so that a reset which ignored its index and cleared the first one
    // would be caught.
    s.cm->CreateOrderToAddCustomersCart(1);
    Customer* c = s.figure(1);
    // These three values give the reset something to clear; a freshly drawn order alone would not
    // show whether progress, patience and bar are put back.
    c->m_LerpMoveValue = 0.6f;
    c->m_WaitingTimer = 4;
    c->m_ImgTimer->localScale.y = 0.3f;
    s.cm->ResetCustomer(1);
    EXPECT_EQ(c->m_LerpMoveValue, 0);
    EXPECT_EQ(c->m_WaitingTimer, 0);
    EXPECT_EQ(c->m_ImgTimer->localScale.y, 1);
    EXPECT_EQ(c->m_CustomerState, CS::NONE);
    EXPECT_TRUE(c->m_Order.m_FoodItems.empty());
    EXPECT_FALSE(c->gameObject()->activeSelf());
    // The pictures are removed by a tick, so the slots can be counted only after one has run.
    s.Step(0);
    EXPECT_EQ(c->m_OrderCartObj->child(0)->childCount(), 0u);
    EXPECT_EQ(c->m_OrderCartObj->child(1)->childCount(), 0u);
    // Three slots, the badge and the bar make 5. The figure is used again for later customers, so
    // the reset may remove what is inside the slots but not the slots themselves.
    EXPECT_EQ(c->m_OrderCartObj->childCount(), 5u); // slots, badge and bar stay
}

// ---- The shipped figures ---------------------------------------------------------------------

TEST(ShippedCustomers, EveryFigureCanPlayEveryLevel) {
    GameOptions options;
    options.contentDir = ShippedContent();
    GameApp app(options);
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    Scene& scene = app.engine().scene();
    auto* cm = scene.FindComponent<CustomersManager>();
    auto* rm = scene.FindComponent<ResturantManager>();
    ASSERT_NE(cm, nullptr);
    ASSERT_NE(rm, nullptr);
    ASSERT_NE(scene.FindComponent<LevelsManager>(), nullptr);
    ASSERT_GE(cm->m_Customers.size(), 6u);

    // The largest order and the largest crowd over all levels of all restaurants set the
    // requirements, so raising a number in any level is checked against the figures and order
    // points here.
    int mostItems = 0, mostAtOnce = 0;
    for (Restaurant* r : rm->m_Resturants)
        for (const Level& l : r->m_Levels) {
            mostItems = std::max(mostItems, l.m_MaxNumberOfItemsPerCustomer);
            mostAtOnce = std::max(mostAtOnce, l.m_MaxNumberOfCustomersAtATime);
        }
    // With fewer points than customers at a time, a generated customer could find none vacant and
    // would keep the point index of an earlier visit.
    EXPECT_LE(mostAtOnce, static_cast<int>(cm->m_CustomersOrderPoints.size()));
    for (const customerPositions& p : cm->m_CustomersOrderPoints) EXPECT_TRUE(p.m_IsVacant);

    std::set<std::string> looks;
    for (Customer* c : cm->m_Customers) {
        ASSERT_NE(c, nullptr);
        const std::string& name = c->gameObject()->name;
        EXPECT_FALSE(c->gameObject()->activeSelf()) << name;
        EXPECT_GT(c->m_WalkSpeed, 0) << name;
        EXPECT_GT(c->m_WaitingTimeMax, 0) << name;
        ASSERT_TRUE(c->m_Animator && c->m_Animator->animator) << name;
        for (const char* state : {"Walk", "Idle", "Sad", "Angry", "Happy"}) {
            const auto& states = c->m_Animator->animator->states;
            ASSERT_TRUE(states.count(state)) << name << " " << state;
            // The animation data names its frames without folder or ending, so a misspelt frame
            // shows up here as a file that does not exist.
            for (const std::string& frame : states.at(state).frames)
                EXPECT_TRUE(std::filesystem::exists(ShippedContent() + "/art/" + frame + ".svg")) << frame;
        }
        // A figure's look is identified by its first idle frame; the set drops duplicates, so two
        // figures sharing that frame make it smaller than the pool.
        looks.insert(c->m_Animator->animator->states.at("Idle").frames.at(0));
        // Cart slots come first among the cart's children, one per item of the largest order.
        ASSERT_NE(c->m_OrderCartObj, nullptr) << name;
        for (int k = 0; k < mostItems; ++k) {
            GameObject* slot = c->m_OrderCartObj->child(static_cast<size_t>(k));
            ASSERT_NE(slot, nullptr) << name << " slot " << k;
            // Item k is drawn into child k of the cart. Slots have no sprite of their own, so a
            // sprite here means that the badge or the bar has moved in among the slots and would
            // be treated as one.
            EXPECT_EQ(slot->sprite, nullptr) << name << ": child " << k << " is not a cart slot";
        }
        ASSERT_TRUE(c->m_ImgTimer && c->m_ImgTimer->sprite) << name;
        // Patience changes only the height scale, and scaling works around the pivot. With the
        // pivot at the bottom the bar sinks from the top; with any other it would also pull away
        // from its foot.
        EXPECT_EQ(c->m_ImgTimer->sprite->pivot.y, 0) << name << ": the bar shrinks towards its foot";
        ASSERT_NE(c->m_ImgDiamondOrderCart, nullptr) << name;
        // As a child of the cart the badge appears and disappears with it, while its own switch
        // still says whether a diamond can be earned.
        EXPECT_EQ(c->m_ImgDiamondOrderCart->parent(), c->m_OrderCartObj) << name;
    }
    EXPECT_EQ(looks.size(), cm->m_Customers.size()); // every figure looks different
}
