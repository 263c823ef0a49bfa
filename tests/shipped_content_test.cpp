// The shipped tutorials: every step says in one short line what to tap and why, and names an
// object to tap that exists. The shipped figures: every restaurant has one of its own. The
// chalkboards name their menus.
#include "TestSupport.h"
#include "app/GameApp.h"
#include "customers/CustomerFigures.h"
#include "kitchen/ClickOnSprite.h"
#include "kitchen/ResturantManager.h"
#include "tutorial/TutorialManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

// Starts the whole game on the shipped content and checks the data it loads, reaching the
// restaurants, the tutorial and the customer figures as components of the running scene. The start
// and each component lookup are asserted, because the lines after them dereference the result.
// Checks on single captions and pictures are EXPECTs that carry the restaurant, level or file in
// their message, so one run can list several bad items. The chalkboard test needs no game: it
// reads the kitchen backgrounds from disk as SVG text and searches that.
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
                // The size is in bytes, so a character outside ASCII counts for more than one
                // towards the 64.
                EXPECT_LE(step.m_Caption.size(), kLongest);
                EXPECT_EQ(step.m_Caption.find('\n'), std::string::npos);
                EXPECT_NE(step.m_ObjectToClick, nullptr);
                const bool saysTap = step.m_Caption.find("Tap ") != std::string::npos ||
                                     step.m_Caption.find("tap ") != std::string::npos;
                EXPECT_TRUE(saysTap) << "say what to tap";
            }
        }
    }
    // With no steps loaded the loops above would check nothing and pass; this count makes that a
    // failure.
    EXPECT_GT(steps, 0u);
}

TEST(ShippedTutorials, EveryKindOfStationIsTaughtOnSomeLevel) {
    // A kind of station is taught by a tutorial step that has the player tap it, or by the
    // station step planned where the restaurant first has it.
    TempDir save;
    GameOptions options;
    options.contentDir = ShippedContent();
    options.saveDir = save.path();
    GameApp app(options);
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    auto* rm = app.engine().scene().FindComponent<ResturantManager>();
    auto* tutorial = app.engine().scene().FindComponent<TutorialManager>();
    ASSERT_NE(rm, nullptr);
    ASSERT_NE(tutorial, nullptr);
    // A step without an object, or whose object has no ClickOnSprite, gives NONE, so it cannot
    // count as teaching a station that has a real ingredient.
    auto kindOf = [](const TutorialObject& step) {
        auto* click = step.m_ObjectToClick ? step.m_ObjectToClick->GetComponent<ClickOnSprite>() : nullptr;
        return click ? click->m_EnumIngredientType : EnumIngredients::NONE;
    };
    for (Restaurant* r : rm->m_Resturants) {
        ASSERT_NE(r, nullptr);
        std::set<std::pair<enumInputTypes, EnumIngredients>> stations, taught;
        for (const Cooker& cooker : r->m_Cookers)
            stations.emplace(enumInputTypes::Cookers, cooker.m_EnumIngredient);
        for (const DrinkMachine& machine : r->m_DrinkMachines)
            stations.emplace(enumInputTypes::Drinks, machine.m_EnumIngredient);
        // PlanIntroductions takes no arguments, so the restaurant here and the level below are
        // selected before it is called.
        rm->m_selectedRestaurant = r;
        for (Level& level : r->m_Levels) {
            for (const TutorialObject& step : level.m_tutorialObjects)
                if (step.m_Type == enumInputTypes::Cookers || step.m_Type == enumInputTypes::Drinks)
                    taught.emplace(step.m_Type, kindOf(step));
            r->m_SelectedLevel = &level;
            tutorial->PlanIntroductions();
            for (const TutorialObject& step : tutorial->m_StationIntroductions) {
                SCOPED_TRACE(EnumName(r->m_ResturantName) + " level " + std::to_string(level.m_LevelNo) +
                             ": " + step.m_Caption);
                EXPECT_LE(step.m_Caption.size(), 64u);
                EXPECT_NE(step.m_Caption.find("Tap "), std::string::npos);
                // The set spans the restaurant's levels in order and already holds this level's
                // authored steps, so emplace returns false when a planned step repeats a station
                // taught earlier or on this same level. Authored steps may repeat one another:
                // their emplace result is not checked.
                EXPECT_TRUE(taught.emplace(step.m_Type, kindOf(step)).second) << "taught twice";
            }
        }
        for (const auto& station : stations)
            EXPECT_EQ(taught.count(station), 1u)
                << EnumName(r->m_ResturantName) << " never teaches its " << EnumName(station.first) << " of "
                << EnumName(station.second);
    }
}

TEST(ShippedFigures, EachRestaurantHasItsOwnFigureWithEveryPicture) {
    GameOptions options;
    options.contentDir = ShippedContent();
    GameApp app(options);
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    auto* figures = app.engine().scene().FindComponent<CustomerFigures>();
    ASSERT_NE(figures, nullptr);
    // The tally must be complete over the whole list before the loop below reads it. A figure
    // listed by two restaurants ends at 2 and is nobody's own; one listed once ends at 1.
    std::map<std::string, int> restaurantsWearing; // figure -> restaurants that list it
    for (const RestaurantFigures& set : figures->m_Figures) {
        EXPECT_FALSE(set.m_Names.empty()) << EnumName(set.m_Restaurant);
        for (const std::string& name : set.m_Names) {
            ++restaurantsWearing[name];
            for (const char* pose : {"idle", "sad", "angry", "happy", "walk_a", "walk_b"})
                EXPECT_TRUE(std::filesystem::exists(ShippedContent() + "/art/customers/" + name + "_" + pose +
                                                    ".svg"))
                    << name << "_" << pose;
        }
    }
    // The restaurants are named here rather than taken from m_Figures, so one that has no entry
    // there ends with own at 0 and fails.
    for (EnumRestaurantNames r : {EnumRestaurantNames::DONUT, EnumRestaurantNames::STEAK,
                                  EnumRestaurantNames::ICECREAM, EnumRestaurantNames::BURGER}) {
        int own = 0;
        for (const RestaurantFigures& set : figures->m_Figures)
            if (set.m_Restaurant == r)
                for (const std::string& name : set.m_Names) own += restaurantsWearing[name] == 1;
        EXPECT_GE(own, 1) << EnumName(r) << " has no figure of its own";
    }
}

TEST(ShippedKitchens, EachChalkboardNamesItsMenuInsteadOfWavyLines) {
    // The wavy chalk lines that stood in for words: one wave of a quadratic curve repeated.
    const std::regex placeholder(
        R"re(<path d="M ?[0-9.]+,[0-9.]+ [qQ][^"]*" fill="none" stroke="#(FFF4E0|E9F1EE)")re");
    for (const char* bg : {"kitchen/donut_kitchen_bg", "steak/steak_kitchen_bg",
                           "icecream/icecream_kitchen_bg", "burger/burger_kitchen_bg"}) {
        std::ifstream in(ShippedContent() + "/art/" + bg + ".svg");
        ASSERT_TRUE(in) << bg;
        std::stringstream text;
        text << in.rdbuf();
        const std::string svg = text.str();
        EXPECT_FALSE(std::regex_search(svg, placeholder)) << bg << " still has wavy lines for words";
        // Three rows of chalk letters, each a group of stroked polylines.
        size_t rows = 0;
        // Each search resumes one character past the last hit, so a group is counted once. The
        // match is on exact text: white space between the two tags would hide a row from the
        // count.
        for (size_t at = svg.find("<g><polyline"); at != std::string::npos;
             at = svg.find("<g><polyline", at + 1))
            ++rows;
        EXPECT_EQ(rows, 3u) << bg;
    }
}
