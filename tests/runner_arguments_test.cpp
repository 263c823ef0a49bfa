// Bad arguments to the runner's commands: each is an error (exit 2) that says what was wrong,
// and none can hang the runner, wrap a number or put a value into the game that it cannot hold.
#include "RunnerSupport.h"
#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <sstream>

// Each bad line is run between two copies of a check that passes. It is the script's second line,
// so its error must carry the number 2, and a total of one pass shows that the script stopped
// there: the check after it was not run, or the total would be two.
TEST(RunnerArguments, EveryBadArgumentIsAnErrorWithAMessage) {
    struct Case {
        const char* line;
        const char* says;
    };
    // Several values sit just past a type's range. 4294967296 is 2 to the 32nd, so cutting it to
    // 32 bits would quietly give 0; 1e39 fits a double but not a float, whose largest value is
    // about 3.4e38; twenty nines are more than 64 bits can hold. Others, such as 12abc and 1e39.5,
    // begin with a good number, so a parser that stops at the first odd character would accept
    // them.
    const Case cases[] = {
        {"get UIManager.m_LoadingMenu.children[99999999999999999999]", "expected an index"},
        {"get UIManager.m_LoadingMenu.children[-1]", "expected an index"},
        {"wait 1e12", "more than 10000000"},
        {"wait inf", "expected seconds"},
        {"wait nan", "expected seconds"},
        {"wait -1", "expected seconds"},
        {"dt 1e-7", "a frame time must be from 0.0001"},
        {"dt 0", "a frame time must be from"},
        {"dt inf", "expected seconds"},
        {"frame nan", "expected seconds"},
        {"frame 1e30", "a frame time must be from 0"},
        {"seed nan", "usage: seed N"},
        {"seed -3", "usage: seed N"},
        {"seed 1.5", "usage: seed N"},
        {"seed 99999999999999999999", "usage: seed N"},
        {"set GlobalInfo.g_Diamonds 99999999999", "expected an integer"},
        {"set GlobalInfo.g_Diamonds 12abc", "expected an integer"},
        {"set GlobalInfo.g_MusicVolume 1e39", "expected a number"},
        {"set GlobalInfo.g_MusicVolume nan", "expected a number"},
        {"set GlobalInfo.g_MusicVolume 0x10", "expected a number"},
        {"set store.MusicVol 1e39.5", "expected a number"},
        {"set store.Diamonds 4294967296", "expected a number"},
        {"set store.\xff\xfe 1", "cannot hold"},
        {"tap-at 1e39 10", "usage: tap-at"},
        {"expect GlobalInfo.g_Diamonds == 0 nan", "expected a tolerance"},
        {"call UIManager.SelectMenu 999", "999\" is not a EnumMenus value"},
        {"call UIManager.SelectMenu 4294967296", "expected an integer"},
        {"call UIManager.SetDiamonds 99999999999", "expected an integer"},
    };
    for (const Case& c : cases) {
        RunResult r = RunScript(std::string("expect UIManager.m_SelectedMenu == Loading\n") + c.line +
                                "\nexpect UIManager.m_SelectedMenu == Loading\n");
        // The two 2s here are unrelated: this one is the exit code for a script error, while the
        // one in the text below is the script line that failed.
        EXPECT_EQ(r.code, 2) << c.line << "\n" << r.out;
        EXPECT_NE(r.out.find("error 2: "), std::string::npos) << c.line << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.line << "\n" << r.out;
        // The first check's pass is still counted and the summary still printed after an error,
        // and the error itself does not count as a failed check.
        EXPECT_NE(r.out.find("1 passed, 0 failed"), std::string::npos) << c.line << "\n" << r.out;
    }
}

// Unlike the test above, which looks for a piece of the message, this one compares the whole
// output, so any change to a usage text, or an extra line printed before the error, fails here and
// needs the table changed with it.
TEST(RunnerArguments, EveryCommandRefusesTooFewOrTooManyArgumentsWithItsUsage) {
    struct Case {
        const char* line;
        const char* error; // the whole error line the runner prints
    };
    // Arguments are counted before they are looked up: "get a b" answers with the usage and says
    // nothing of an unknown path a. A usage also answers the right count with the wrong kind, as
    // in "tap-at 1 y". Command names are case-sensitive, so Dt is unknown although dt exists, and
    // expect-no-event answers with the usage of expect-event.
    const Case cases[] = {
        {"dt", "usage: dt SECONDS"},
        {"dt 0.1 0.2", "usage: dt SECONDS"},
        {"frame 0.1 0.2", "usage: frame [SECONDS]"},
        {"wait", "usage: wait SECONDS"},
        {"wait 1 2", "usage: wait SECONDS"},
        {"tap", "usage: tap CLICKID"},
        {"tap a b", "usage: tap CLICKID"},
        {"tap-restaurant", "usage: tap-restaurant NAME"},
        {"tap-restaurant a b", "usage: tap-restaurant NAME"},
        {"tap-at 1", "usage: tap-at X Y (pixels from the top-left)"},
        {"tap-at 1 2 3", "usage: tap-at X Y (pixels from the top-left)"},
        {"tap-at 1 y", "usage: tap-at X Y (pixels from the top-left)"},
        {"tap-object", "usage: tap-object PATH"},
        {"tap-object a b", "usage: tap-object PATH"},
        {"locate", "usage: locate PATH"},
        {"locate a b", "usage: locate PATH"},
        {"call", "usage: call Manager.Operation [ARG] [STRING]"},
        {"call UIManager.SelectMenu 1 a b", "usage: call Manager.Operation [ARG] [STRING]"},
        {"get", "usage: get PATH"},
        {"get a b", "usage: get PATH"},
        {"set GlobalInfo.g_Diamonds", "usage: set PATH VALUE"},
        {"set GlobalInfo.g_Diamonds 1 2", "usage: set PATH VALUE"},
        {"expect GlobalInfo.g_Diamonds ==", "expect PATH OP VALUE [TOL]"},
        {"expect GlobalInfo.g_Diamonds == 0 1 2", "expect PATH OP VALUE [TOL]"},
        {"expect GlobalInfo.g_Diamonds =~ 0", "unknown comparison =~"},
        {"dump", "usage: dump PATH"},
        {"dump a b", "usage: dump PATH"},
        {"events now", "usage: events"},
        {"clear-events now", "usage: clear-events"},
        {"expect-event", "usage: expect-event TEXT"},
        {"expect-event a b", "usage: expect-event TEXT"},
        {"expect-no-event", "usage: expect-event TEXT"},
        {"expect-no-event a b", "usage: expect-event TEXT"},
        {"seed", "usage: seed N (a whole number from 0 to 18446744073709551615)"},
        {"seed 1 2", "usage: seed N (a whole number from 0 to 18446744073709551615)"},
        {"screenshot", "usage: screenshot FILE.png"},
        {"screenshot a.png b.png", "usage: screenshot FILE.png"},
        {"restart now", "usage: restart"},
        {"ads", "usage: ads COMMAND"},
        {"ads a b", "usage: ads COMMAND"},
        {"Dt 0.1", "unknown command Dt"},
        {"tapat 1 2", "unknown command tapat"},
    };
    for (const Case& c : cases) {
        RunResult r = RunScript(std::string("expect UIManager.m_SelectedMenu == Loading\n") + c.line +
                                "\nexpect UIManager.m_SelectedMenu == Loading\n");
        EXPECT_EQ(r.code, 2) << c.line << "\n" << r.out;
        EXPECT_EQ(r.out, std::string("ok 1\nerror 2: ") + c.error + "\n1 passed, 0 failed\n") << c.line;
    }
}

// The accepted side of the limits: 0.0001 is the smallest dt, a single frame may be 0 long
// although dt may not, the seed is the largest 64-bit value and -2147483648 the smallest 32-bit
// one. A leading plus is fine for set, though a seed refuses it.
TEST(RunnerArguments, LimitsLeaveEveryOrdinaryValueAlone) {
    RunResult r =
        RunScript("dt 0.0001\ndt 0.05\nframe 0\nframe 0.5\nwait 0\nseed 18446744073709551615\n"
                  "set GlobalInfo.g_Diamonds -2147483648\nexpect GlobalInfo.g_Diamonds == -2147483648\n"
                  "set GlobalInfo.g_Diamonds +7\nexpect GlobalInfo.g_Diamonds == 7\n"
                  "set GlobalInfo.g_MusicVolume 2.5e-1\nexpect GlobalInfo.g_MusicVolume ~ 0.25\n"
                  "call UIManager.SelectMenu 2\nexpect UIManager.m_SelectedMenu == 2\n"
                  "get UIManager.m_LoadingMenu.children[0].name\n");
    EXPECT_EQ(r.code, 0) << r.out;
}

// The bytes ff and fe occur in no valid UTF-8 text, and the JSON library throws on such text by
// default when it writes it out. The quotes in the script keep the three words together as the one
// value that set takes.
TEST(RunnerArguments, ADumpOfTextThatIsNotValidUtf8PrintsInsteadOfAborting) {
    RunResult r = RunScript("set UIManager.m_LoadingMenu.children[0].children[0].text \"bad \xff\xfe text\"\n"
                            "dump UIManager.m_LoadingMenu.children[0].children[0]\n");
    EXPECT_EQ(r.code, 0) << r.out;
    // Only the first replacement is looked for, so the test does not fix how many characters stand
    // for the two bad bytes.
    EXPECT_NE(r.out.find("bad \xef\xbf\xbd"), std::string::npos) << r.out; // the replacement character
}

TEST(RunnerArguments, NumbersAreWholeFiniteAndInRange) {
    struct Case {
        const char* text;
        bool isInt32, isDouble, isFloat;
    };
    // The whole text must be the number: a space on either side, an empty text or a lone sign is
    // refused, and so are inf, nan and hexadecimal. 2147483648 is one past the 32-bit maximum, so
    // it fails as an integer alone. 1e400 is too large even for a double, yet 1e-400, too small
    // for one, is accepted: overflow is an error and underflow is not.
    const Case cases[] = {
        {"0", true, true, true},      {"-2147483648", true, true, true}, {"2147483648", false, true, true},
        {"+5", true, true, true},     {" 5", false, false, false},       {"5 ", false, false, false},
        {"", false, false, false},    {"1e39", false, true, false},      {"1e400", false, false, false},
        {"inf", false, false, false}, {"nan", false, false, false},      {"0x1p3", false, false, false},
        {"1.5", false, true, true},   {"-", false, false, false},        {"1e-400", false, true, true},
    };
    for (const Case& c : cases) {
        // These stay unset because the test compares just the verdicts, not the parsed values.
        int32_t i;
        double d;
        float f;
        EXPECT_EQ(numbers::ParseInt32(c.text, i), c.isInt32) << c.text;
        EXPECT_EQ(numbers::ParseDouble(c.text, d), c.isDouble) << c.text;
        EXPECT_EQ(numbers::ParseFloat(c.text, f), c.isFloat) << c.text;
    }
}

TEST(RunnerArguments, SeedsAndSizesAreDigitsOnly) {
    // The one rule for a seed (the runner's seed command and --seed) and for a WxH size (--screen).
    struct Case {
        const char* text;
        bool isSeed, isSize;
    };
    // 4294968576 is 2 to the 32nd plus 1280, so a width cut to 32 bits would pass as an ordinary
    // 1280. Likewise -1 read as an unsigned number would wrap to the largest seed. Zero is a good
    // seed but not a good side, and the separator must be a small x.
    const Case cases[] = {
        {"0", true, false},
        {"18446744073709551615", true, false},
        {"18446744073709551616", false, false},
        {" -1", false, false},
        {"-1", false, false},
        {"+7", false, false},
        {"7 ", false, false},
        {"", false, false},
        {"1280x720", false, true},
        {"1x1", false, true},
        {"16384x16384", false, true},
        {"16385x720", false, false},
        {"0x720", false, false},
        {"4294968576x720", false, false},
        {" 800x 600", false, false},
        {"+800x+600", false, false},
        {"800x600x3", false, false},
        {"800X600", false, false},
        {"x600", false, false},
    };
    // Both parsers get every text, which also shows that a plain number is no size and a size is
    // no seed.
    for (const Case& c : cases) {
        uint64_t seed = 0;
        int w = 0, h = 0;
        EXPECT_EQ(numbers::ParseSeed(c.text, seed), c.isSeed) << c.text;
        // The limit is inclusive and holds for each side: 16384 passes and 16385 does not.
        EXPECT_EQ(numbers::ParseSize(c.text, 16384, w, h), c.isSize) << c.text;
    }
    // The quotes carry the leading space through to the seed command, which would otherwise see a
    // plain -1. The script has one line, hence error 1.
    RunResult r = RunScript("seed \" -1\"\n");
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find("error 1: usage: seed N"), std::string::npos) << r.out;
}

TEST(RunnerArguments, TheEventRecordIsCappedWithAClearError) {
    // Each menu change records one click sound. The record holds its cap; one more line without
    // reading or forgetting them ends the script there. (A cap of 40 here; the runner's own is
    // kMaxEventLines.)
    EXPECT_EQ(ScriptRunner::kMaxEventLines, 100000u);
    // Being static, the cap can be used inside the lambda below without a capture.
    static constexpr size_t kCap = 40;
    // Runs a script in a game of its own, so no events carry over between cases. It builds the
    // runner itself because the cap has to be lowered before Run. The temporary folder is declared
    // before the game so that it is destroyed after it.
    auto run = [](const std::string& script) {
        TempDir temp;
        GameOptions options;
        options.contentDir = ShippedContent();
        options.saveDir = temp.path();
        GameApp app(options);
        std::string error;
        EXPECT_TRUE(app.Start(error)) << error;
        std::ostringstream out;
        ScriptRunner runner(app, out);
        runner.maxEventLines = kCap;
        std::istringstream in(script);
        int code = runner.Run(in);
        return RunResult{code, out.str()};
    };
    // Twenty trips to the settings and back give 40 events from 40 script lines, exactly the cap.
    // Each trip ends where it began, so the text can be repeated within one script.
    std::string fill;
    for (size_t i = 0; i < kCap / 2; ++i)
        fill += "call UIManager.SelectMenu Settings\ncall UIManager.OnBtnBackClick\n";
    // Whatever the first seconds of the game record is dropped, so the count starts from zero.
    const std::string start = "wait 3.1\nclear-events\n";
    // Reading with events makes room just as clear-events does, or the second case would stop
    // while filling again. The last case cuts the first two lines off the fill, a whole trip,
    // which leaves 38 events: two more reach the cap and the third goes past it, during a wait
    // rather than a call.
    struct Case {
        const char* name;
        std::string script;
        int code;
    } cases[] = {
        {"full, then forgotten and filled again, then read",
         start + fill + "clear-events\n" + fill + "events\n", 0},
        {"full, read, filled again", start + fill + "events\n" + fill + "expect-event BUTTON\n", 0},
        {"one more", start + fill + "call UIManager.SelectMenu Settings\nexpect-event BUTTON\n", 2},
        // Two lines short, the level's music and start sound fill it, and the level-target
        // dialog's click in the wait is one too many.
        {"one more in a wait",
         start + fill.substr(fill.find('\n', fill.find('\n') + 1) + 1) +
             "call UIManager.SelectRestaurant DONUT\ncall UIManager.SelectLevel 0\nwait 5\nexpect-event "
             "BUTTON\n",
         2},
    };
    for (const Case& c : cases) {
        RunResult r = run(c.script);
        EXPECT_EQ(r.code, c.code) << c.name << "\n" << r.out;
        // The 40 is written out and must follow the cap above. No check is counted because the
        // script ends before its expect-event.
        const std::string says =
            ": more than 40 event lines recorded: read them with events or forget them with "
            "clear-events\n0 passed, 0 failed\n";
        // The message must appear when the code is 2 and be absent when it is 0, so filling the
        // record exactly to its cap gives no warning.
        EXPECT_EQ(r.out.find(says) != std::string::npos, c.code == 2) << c.name << "\n" << r.out;
    }
    // The line it stops at is the one that recorded the line too many.
    RunResult over = run(start + fill + "call UIManager.SelectMenu Settings\n");
    EXPECT_NE(over.out.find("error " + std::to_string(kCap + 3) + ": more than"), std::string::npos)
        << over.out;
}
