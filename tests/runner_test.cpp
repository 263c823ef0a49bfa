// The headless runner's contract: commands, paths, results and exit codes, on the shipped game.
#include "RunnerSupport.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(ScriptTokens, BlanksQuotesAndComments) {
    std::vector<std::string> t;
    std::string error;
    // Outside quotes a run of blanks is one separator; inside them both blanks stay. The quotes
    // themselves and the comment from # on are dropped, which leaves four tokens.
    ASSERT_TRUE(TokenizeScriptLine("expect  UIManager.m_X == \"Recieved  10\" # note", t, error));
    EXPECT_EQ(t, (std::vector<std::string>{"expect", "UIManager.m_X", "==", "Recieved  10"}));
    // A quote left open is refused instead of being closed at the end of the line.
    EXPECT_FALSE(TokenizeScriptLine("get \"open", t, error));
}

TEST(Runner, PassingScriptClosesWithItsCountsAndExitsZero) {
    // The raw string starts with an empty line and a comment, which must be skipped without
    // counting. Loading and 0 are the same menu by name and by number. The script has 12 expect
    // lines, and the closing count must match, so adding or removing one means changing that
    // number too.
    RunResult r = RunScript(R"(
# the loading screen, then the bar filling
expect UIManager.m_SelectedMenu == Loading
expect UIManager.m_SelectedMenu == 0
expect UIManager.m_SelectedDialogueBox == NONE
dt 0.05
wait 1
expect UIManager.m_ImgLoadingBar.localScale.x ~ 0.61
frame 1.5
expect UIManager.m_ImgLoadingBar.localScale.x ~ 1.22
get UIManager.m_LoadingMenu.children[0].children[0].text
expect UIManager.m_LoadingMenu.active == true
set UIManager.m_LoadingMenu.active false
expect UIManager.m_LoadingMenu.active == false
expect UIManager.m_LoadingMenu.activeInHierarchy == false
expect GlobalInfo.g_TotalLevels == 30
expect GlobalInfo.g_SelectedRestuarentID == NONE
expect store.Diamonds == absent
set store.Diamonds 7
expect store.Diamonds == 7
dump UIManager.m_LoadingMenu
events
)");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("UIManager.m_LoadingMenu.children[0].children[0].text = \"Short Order\"\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\"name\": \"LoadingMenu\""), std::string::npos) << r.out;
    // Takes the last line. The search starts at size - 2 to step over the final newline: in
    // "a\nb\n" it starts at index 2, finds the newline at 1 and yields "b\n".
    EXPECT_EQ(r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1), "12 passed, 0 failed\n");
}

TEST(Runner, AFailedCheckExitsOneAndSaysWhatWasFound) {
    RunResult r =
        RunScript("expect UIManager.m_SelectedMenu == GamePlay\nexpect GlobalInfo.g_Diamonds >= 0\n");
    // A failed check gives 1 but does not stop the script: the second line still runs and passes,
    // unlike after an error.
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("FAIL 1: UIManager.m_SelectedMenu = Loading (expected == GamePlay)"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("ok 2"), std::string::npos);
    EXPECT_NE(r.out.find("1 passed, 1 failed"), std::string::npos);
}

TEST(Runner, ABadLineIsAnErrorThatEndsTheScript) {
    // One line for each way to go wrong: unknown command, field or object, a word for a number, an
    // unknown operator, an index past the end, an unknown enum name and an open quote.
    const char* bad[] = {"frobnicate",
                         "get UIManager.m_Nope",
                         "get NoSuchManager.x",
                         "wait soon",
                         "expect UIManager.m_SelectedMenu <> 1",
                         "get UIManager.m_LoadingMenu.children[9]",
                         "call UIManager.SelectMenu Lunch",
                         "get \"unclosed"};
    for (const char* line : bad) {
        RunResult r = RunScript(std::string("expect GlobalInfo.g_Diamonds == 0\n") + line +
                                "\nexpect GlobalInfo.g_Diamonds == 0\n");
        EXPECT_EQ(r.code, 2) << line;
        EXPECT_NE(r.out.find("error 2: "), std::string::npos) << line << "\n" << r.out;
        // The same check stands before and after the bad line, so a count of one shows that the
        // script stopped there.
        EXPECT_NE(r.out.find("1 passed, 0 failed"), std::string::npos) << line << "\n" << r.out;
    }
}

TEST(Runner, EventsAreRecordedAndCleared) {
    // The clearing stands between the call and the last check, so whatever the call recorded
    // cannot count against it.
    RunResult r = RunScript("call UIManager.SelectMenu Tips\nexpect UIManager.m_SelectedMenu == Tips\n"
                            "clear-events\nexpect-no-event reload\n");
    EXPECT_EQ(r.code, 0) << r.out;
}

namespace {
// The level selection of the donut shop, its buttons settled.
const char* kLevelSelection = "wait 3.1\ncall UIManager.SelectRestaurant DONUT\nwait 1\n";
const char* kLevel1 = "UIManager.m_LevelsButtonsContainer.children[0].children[0]";
// Indices start at 0, so children[2] is the third level.
const char* kLevel3 = "UIManager.m_LevelsButtonsContainer.children[0].children[2]";

// The point `locate` prints for a path, in pixels from the top-left.
bool Located(const std::string& out, const std::string& path, float& x, float& y) {
    size_t at = out.rfind(path + " = "); // the last line: `get` prints the same prefix
    if (at == std::string::npos) return false;
    // The 3 skips " = ". From "path = 640 360" the stream gets "640 360".
    std::istringstream in(out.substr(at + path.size() + 3));
    // True only if both numbers could be read.
    return static_cast<bool>(in >> x >> y);
}
} // namespace

TEST(Runner, TapObjectHitsWhatATapAtItsLocatedPointHits) {
    struct Case {
        float w, h;
    };
    // Three different shapes, about 1.78, 1.33 and 2.22 wide to 1 high, so the located point has
    // to follow the screen's proportions.
    for (Case screen : {Case{1280, 720}, Case{1024, 768}, Case{2220, 1000}}) {
        SCOPED_TRACE(std::to_string(int(screen.w)) + "x" + std::to_string(int(screen.h)));
        // The loop copies the pointers themselves, so the later button == kLevel1 compares
        // addresses, not text. It works only while the list is built from these constants.
        for (const char* button : {kLevel1, kLevel3}) {
            SCOPED_TRACE(button);
            RunResult located = RunScript(std::string(kLevelSelection) + "locate " + button + "\n" +
                                              "tap-object " + button + "\nget UIManager.m_SelectedMenu\n",
                                          "", screen.w, screen.h);
            ASSERT_EQ(located.code, 0) << located.out;
            float x = 0, y = 0;
            ASSERT_TRUE(Located(located.out, button, x, y)) << located.out;
            EXPECT_GT(x, 0);
            EXPECT_LT(x, screen.w);
            EXPECT_GT(y, 0);
            EXPECT_LT(y, screen.h);
            // A second run from the start, so the tap made by tap-object cannot affect it. Only
            // the printed coordinates carry over.
            RunResult tapped = RunScript(std::string(kLevelSelection) + "tap-at " + std::to_string(x) + " " +
                                             std::to_string(y) + "\nget UIManager.m_SelectedMenu\n",
                                         "", screen.w, screen.h);
            ASSERT_EQ(tapped.code, 0) << tapped.out;
            // Level 1 is open and starts; level 3's lock cover lies over its button and takes the tap.
            const char* menu = button == kLevel1 ? "GamePlay" : "LevelSelection";
            // The closing newline makes the whole value match, not just its beginning.
            std::string want = std::string("UIManager.m_SelectedMenu = ") + menu + "\n";
            EXPECT_NE(located.out.find(want), std::string::npos) << located.out;
            EXPECT_NE(tapped.out.find(want), std::string::npos) << tapped.out;
        }
    }
}

TEST(Runner, TapObjectAndLocateRefuseWhatCannotBeTapped) {
    const char* bad[] = {
        "tap-object UIManager.m_SettingsMenu", // inactive
        "locate UIManager.m_SettingsMenu",     // inactive
        "tap-object UIManager.m_NoSuchButton", // no such field
        "locate Nowhere/AtAll",                // no such object
        "tap-object GlobalInfo.g_Diamonds",    // not a scene object
        "tap-object",                          // no path
        "set UIManager.m_LoadingMenu.localPosition.x 99999\nlocate UIManager.m_LoadingMenu", // off-screen
    };
    for (const char* line : bad) {
        RunResult r = RunScript(std::string(line) + "\nexpect GlobalInfo.g_Diamonds == 0\n");
        EXPECT_EQ(r.code, 2) << line << "\n" << r.out;
        EXPECT_NE(r.out.find("error "), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("0 passed, 0 failed"), std::string::npos) << r.out;
    }
}

TEST(Runner, LocateReadsSceneAndManagerPaths) {
    RunResult r = RunScript("get UIManager.m_LoadingMenu\nlocate UIManager.m_LoadingMenu\n");
    ASSERT_EQ(r.code, 0) << r.out;
    float x = 0, y = 0;
    // Both commands print the same prefix; Located takes the last match, which is the line from
    // locate.
    ASSERT_TRUE(Located(r.out, "UIManager.m_LoadingMenu", x, y)) << r.out;
    // The loading menu fills the screen: its centre is the screen's.
    EXPECT_NEAR(x, 640, 1);
    // 640 and 360 are half of 1280 x 720, the screen used when the script is run without a size.
    EXPECT_NEAR(y, 360, 1);
    // The same object by the scene path that `get` prints.
    size_t at = r.out.find("UIManager.m_LoadingMenu = ");
    ASSERT_NE(at, std::string::npos);
    // 26 is the length of "UIManager.m_LoadingMenu = ", so what remains up to the newline is the
    // scene path. Here find takes the first match, the line from get. If the path above changes,
    // both 26s must change with it.
    std::string scenePath = r.out.substr(at + 26, r.out.find('\n', at) - at - 26);
    RunResult byScene = RunScript("locate " + scenePath + "\n");
    EXPECT_EQ(byScene.code, 0) << byScene.out;
    EXPECT_NE(byScene.out.find(scenePath + " = 640 360"), std::string::npos) << byScene.out;
}
