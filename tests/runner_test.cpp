// The headless runner's contract: commands, paths, results and exit codes, on the shipped game.
#include "TestSupport.h"
#include "app/GameApp.h"
#include "app/Runner.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {
struct RunResult {
    int code;
    std::string out;
};

RunResult RunScript(const std::string& script, const std::string& saveDir = "") {
    TempDir temp;
    GameOptions options;
    options.contentDir = ShippedContent();
    options.saveDir = saveDir.empty() ? temp.path() : saveDir;
    GameApp app(options);
    std::string error;
    EXPECT_TRUE(app.Start(error)) << error;
    std::ostringstream out;
    ScriptRunner runner(app, out);
    std::istringstream in(script);
    int code = runner.Run(in);
    return {code, out.str()};
}
} // namespace

TEST(ScriptTokens, BlanksQuotesAndComments) {
    std::vector<std::string> t;
    std::string error;
    ASSERT_TRUE(TokenizeScriptLine("expect  UIManager.m_X == \"Recieved  10\" # note", t, error));
    EXPECT_EQ(t, (std::vector<std::string>{"expect", "UIManager.m_X", "==", "Recieved  10"}));
    EXPECT_FALSE(TokenizeScriptLine("get \"open", t, error));
}

TEST(Runner, PassingScriptClosesWithItsCountsAndExitsZero) {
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
    EXPECT_EQ(r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1), "12 passed, 0 failed\n");
}

TEST(Runner, AFailedCheckExitsOneAndSaysWhatWasFound) {
    RunResult r =
        RunScript("expect UIManager.m_SelectedMenu == GamePlay\nexpect GlobalInfo.g_Diamonds >= 0\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("FAIL 1: UIManager.m_SelectedMenu = Loading (expected == GamePlay)"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("ok 2"), std::string::npos);
    EXPECT_NE(r.out.find("1 passed, 1 failed"), std::string::npos);
}

TEST(Runner, ABadLineIsAnErrorThatEndsTheScript) {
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
        EXPECT_NE(r.out.find("1 passed, 0 failed"), std::string::npos) << line << "\n" << r.out;
    }
}

TEST(Runner, EventsAreRecordedAndCleared) {
    RunResult r = RunScript("call UIManager.SelectMenu Tips\nexpect UIManager.m_SelectedMenu == Tips\n"
                            "clear-events\nexpect-no-event reload\n");
    EXPECT_EQ(r.code, 0) << r.out;
}
