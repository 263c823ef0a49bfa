// The shipped tutorials: every step says in one short line what to tap and why, and names an
// object to tap that exists.
#include "TestSupport.h"
#include "app/GameApp.h"
#include "kitchen/ResturantManager.h"

#include <gtest/gtest.h>

TEST(ShippedTutorials, EveryStepHasAOneLineCaptionThatFitsItsBar) {
    // The bar holds about 70 characters of its bold 36-unit text; a caption keeps clear of that.
    constexpr size_t kLongest = 64;
    GameOptions options;
    options.contentDir = ShippedContent();
    GameApp app(options);
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    auto* rm = app.engine().scene().FindComponent<ResturantManager>();
    ASSERT_NE(rm, nullptr);
    size_t steps = 0;
    for (Restaurant* r : rm->m_Resturants) {
        ASSERT_NE(r, nullptr);
        for (const Level& level : r->m_Levels) {
            for (const TutorialObject& step : level.m_tutorialObjects) {
                SCOPED_TRACE(EnumName(r->m_ResturantName) + " level " + std::to_string(level.m_LevelNo) +
                             ": " + step.m_Caption);
                ++steps;
                EXPECT_FALSE(step.m_Caption.empty());
                EXPECT_LE(step.m_Caption.size(), kLongest);
                EXPECT_EQ(step.m_Caption.find('\n'), std::string::npos);
                EXPECT_NE(step.m_ObjectToClick, nullptr);
                const bool saysTap = step.m_Caption.find("Tap ") != std::string::npos ||
                                     step.m_Caption.find("tap ") != std::string::npos;
                EXPECT_TRUE(saysTap) << "say what to tap";
            }
        }
    }
    EXPECT_GT(steps, 0u);
}
