// The daily-reward panel's gift: once per calendar day, stored with the diamonds, and the panel
// says what was given and when the next gift is ready.
#include "ShippedGame.h"
#include "platform/Calendar.h"
#include "save/GlobalInfo.h"
#include "screens/DailyGift.h"
#include "screens/UIManager.h"

#include <gtest/gtest.h>

TEST(DailyGift, IsDueOnADayAfterTheLastGiftOnly) {
    struct Case {
        int last, today;
        bool due;
    } cases[] = {
        {0, 20270103, true},         // never given
        {20270103, 20270103, false}, // given today
        {20270102, 20270103, true},  // yesterday
        {20261231, 20270101, true},  // across a year
        {20270104, 20270103, false}, // the clock was put back
        {20270102, 0, false},        // no calendar reading
    };
    for (const Case& c : cases)
        EXPECT_EQ(daily_gift::Due(c.last, c.today), c.due) << c.last << " " << c.today;
}

TEST(DailyGift, TheWaitIsSaidInHoursAndMinutesRoundedUp) {
    struct Case {
        int seconds;
        const char* text;
    } cases[] = {
        {0, "less than a minute"}, {59, "less than a minute"},         {60, "1 min"},        {61, "2 min"},
        {3600, "1 h 0 min"},       {7 * 3600 + 42 * 60, "7 h 42 min"}, {86400, "24 h 0 min"}};
    for (const Case& c : cases) EXPECT_EQ(daily_gift::WaitText(c.seconds), c.text) << c.seconds;
}

namespace {
std::string OpenPanel(GameApp& app) {
    PlaySeconds(app.engine(), 3.2f);
    UIManager* ui = UIManager::Instance();
    EXPECT_NE(ui, nullptr);
    if (!ui) return "";
    ui->SelectMenu(static_cast<int>(EnumMenus::ResturantSelection));
    ui->SelectMenu(static_cast<int>(EnumMenus::DailyReward));
    PlaySeconds(app.engine(), 0.2f);
    GameObject* message = ui->m_DailyRewardMenu->Find("Body/Message");
    return message && message->text ? message->text->text : "";
}
} // namespace

TEST(DailyGift, IsGivenOncePerCalendarDayAndKeptAcrossRestarts) {
    TempDir save;
    FixedCalendar calendar;
    calendar.today = 20270103;
    calendar.secondsToNextDay = 5 * 3600 + 30 * 60;
    GameApp app(SeededShippedGame(save, 1));
    app.calendar = &calendar;
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;

    std::string said = OpenPanel(app);
    EXPECT_EQ(GlobalInfo::g_Diamonds, daily_gift::kDiamonds);
    EXPECT_EQ(app.engine().store->GetInt("DailyGiftDay"), 20270103);
    EXPECT_EQ(app.engine().store->GetInt("Diamonds"), daily_gift::kDiamonds);
    EXPECT_NE(said.find("Today's gift: 5 diamonds!"), std::string::npos) << said;
    EXPECT_NE(said.find("Next gift in 5 h 30 min."), std::string::npos) << said;
    EXPECT_EQ(UIManager::Instance()->m_TxtDiamondsMainMenu->text->text, "5");

    // Opened again the same day, and after a restart on that day: nothing more.
    said = OpenPanel(app);
    EXPECT_EQ(GlobalInfo::g_Diamonds, daily_gift::kDiamonds);
    EXPECT_NE(said.find("Today's gift is collected."), std::string::npos) << said;
    ASSERT_TRUE(app.Restart(error)) << error;
    OpenPanel(app);
    EXPECT_EQ(GlobalInfo::g_Diamonds, daily_gift::kDiamonds);

    // The next day brings the next gift.
    calendar.today = 20270104;
    OpenPanel(app);
    EXPECT_EQ(GlobalInfo::g_Diamonds, 2 * daily_gift::kDiamonds);
    EXPECT_EQ(app.engine().store->GetInt("DailyGiftDay"), 20270104);
}
