// What the level dialogs say: the goal and walk-out rule of the level-target dialog and the
// reason on a failure dialog, in the level's real numbers.
#include "screens/LevelTexts.h"

#include <gtest/gtest.h>

namespace {
// Sets just the five fields the texts are checked against; the rest of Level keeps its defaults.
// The three counts are neighbouring ints, so swapping two of them still compiles and only the
// expected strings show it.
Level MakeLevel(enumLevelTask task, int serve, int come, int missLimit, float seconds) {
    Level l;
    l.m_LevelTask = task;
    l.m_CustomersToServed = serve;
    l.m_TotalNumberofCustomersToCome = come;
    l.m_NumberOfCustomersCanBeMissed = missLimit;
    l.m_TimeToCompleteLevel = seconds;
    return l;
}
} // namespace

TEST(LevelTexts, TheTargetSaysTheRealNumbers) {
    using T = enumLevelTask;
    struct Case {
        Level level;
        int allowed;
        const char* goal;
        const char* rule;
    };
    const Case cases[] = {
        // The walk-out that reaches the limit loses the level: a limit of 3 lets 2 leave.
        {MakeLevel(T::DontMissCustomer, 5, 7, 3, 0), 2, "Serve 5 \xC2\xB7 at most 2 may leave",
         "At most 2 customers may leave"},
        {MakeLevel(T::DontMissCustomer, 6, 9, 2, 0), 1, "Serve 6 \xC2\xB7 at most 1 may leave",
         "At most 1 customer may leave"},
        {MakeLevel(T::DontMissCustomer, 4, 6, 1, 0), 0, "Serve 4 \xC2\xB7 none may leave",
         "Don't let a customer leave!"},
        {MakeLevel(T::DontMissCustomer, 4, 6, 0, 0), -1, "Serve 4", "Customers who leave cost stars"},
        {MakeLevel(T::CompleteInTime, 5, 9, 3, 150), -1, "Serve 5 in 02:30",
         "Customers who leave cost stars"},
        {MakeLevel(T::CompleteInCustomers, 3, 5, 0, 0), -1, "Serve 3 of 5", "Customers who leave cost stars"},
        // Only three to spare: the goal says how few come.
        {MakeLevel(T::CompleteInCustomers, 4, 7, 0, 0), -1, "Serve 4 of 7", "Customers who leave cost stars"},
        {MakeLevel(T::DontBurn, 4, 6, 0, 0), -1, "Serve 4 customers", "Customers who leave cost stars"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goal);
        EXPECT_EQ(level_texts::WalkOutsAllowed(c.level), c.allowed);
        EXPECT_EQ(level_texts::Goal(c.level), c.goal);
        EXPECT_EQ(level_texts::WalkOutRule(c.level), c.rule);
    }
}

TEST(LevelTexts, AFailureSaysWhyAndHowFarThePlayerGot) {
    using T = enumLevelTask;
    using D = EnumDialogueBoxes;
    struct Case {
        D why;
        Level level;
        int served, walkedOut;
        const char* reason;
    };
    const Case cases[] = {
        {D::OutOfTime, MakeLevel(T::CompleteInTime, 5, 9, 0, 150), 3, 0,
         "The 02:30 ran out with 3 of 5 served."},
        {D::OutOfTime, MakeLevel(T::CompleteInCustomers, 3, 5, 0, 0), 1, 0,
         "Time ran out with 1 of 3 served."},
        {D::OutOfCustomer, MakeLevel(T::CompleteInCustomers, 3, 5, 0, 0), 2, 1,
         "All 5 customers have come: 2 of 3 served."},
        {D::CustomerMissed, MakeLevel(T::DontMissCustomer, 5, 7, 3, 0), 2, 3,
         "3 customers walked out, one more than allowed: 2 of 5 served."},
        {D::CustomerMissed, MakeLevel(T::DontMissCustomer, 4, 6, 1, 0), 0, 1,
         "1 customer walked out, one more than allowed: 0 of 4 served."},
        // After paid second chances the count goes on past the limit.
        {D::CustomerMissed, MakeLevel(T::DontMissCustomer, 6, 9, 2, 0), 3, 3,
         "3 customers walked out, 2 more than allowed: 3 of 6 served."},
        {D::CustomerMissed, MakeLevel(T::DontMissCustomer, 6, 9, 2, 0), 4, 4,
         "4 customers walked out, 3 more than allowed: 4 of 6 served."},
        // Opened below the limit, or on a level without one: the plain count.
        {D::CustomerMissed, MakeLevel(T::DontMissCustomer, 5, 7, 3, 0), 1, 1,
         "1 customer walked out, 2 may leave: 1 of 5 served."},
        {D::CustomerMissed, MakeLevel(T::CompleteInTime, 5, 9, 0, 150), 2, 2,
         "2 customers walked out: 2 of 5 served."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(level_texts::FailureReason(c.why, c.level, c.served, c.walkedOut), c.reason);
}
