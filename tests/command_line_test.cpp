// The game's command line and where it finds its content.
#include "TestSupport.h"
#include "app/CommandLine.h"
#include "app/ContentLocation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

// Puts a program name in front, because ParseCommandLine takes its arguments in the argc/argv
// form, where entry 0 is the program. The vector is taken by value, so the insertion leaves the
// caller's list alone, which matters for the tables below that still read args[0] after the call.
CommandLineAction Parse(std::vector<const char*> args, CommandLine& out, std::string& problem) {
    args.insert(args.begin(), "shortorder");
    return ParseCommandLine(static_cast<int>(args.size()), args.data(), out, problem);
}

TEST(CommandLine, RunnerOptionsKeepTheirMeaning) {
    CommandLine c;
    std::string problem;
    // The seed is 2^64 - 1, the largest value 64 unsigned bits hold, so a detour through a signed
    // or floating-point type would show. The screen is upright, so swapped width and height would
    // show too. The lone "-" must be taken as the value of --script, not as an option.
    ASSERT_EQ(Parse({"--headless", "--script", "-", "--save-dir", "/tmp/s", "--content", "/tmp/c", "--seed",
                     "18446744073709551615", "--screen", "720x1280"},
                    c, problem),
              CommandLineAction::Run)
        << problem;
    EXPECT_TRUE(c.headless);
    EXPECT_EQ(c.script, "-");
    EXPECT_EQ(c.saveDir, "/tmp/s");
    EXPECT_EQ(c.contentDir, "/tmp/c");
    EXPECT_TRUE(c.seeded);
    EXPECT_EQ(c.seed, 18446744073709551615ull);
    EXPECT_TRUE(c.screenGiven);
    EXPECT_EQ(c.width, 720);
    EXPECT_EQ(c.height, 1280);
}

TEST(CommandLine, ValuesMayFollowAnEqualsSign) {
    CommandLine c;
    std::string problem;
    // The blank in "a b.txt" is part of one argument and has to survive in the script name. A
    // script without --headless is accepted and leaves headless off.
    ASSERT_EQ(Parse({"--seed=7", "--screen=1024x768", "--script=a b.txt"}, c, problem),
              CommandLineAction::Run);
    EXPECT_EQ(c.seed, 7u);
    EXPECT_EQ(c.width, 1024);
    EXPECT_EQ(c.script, "a b.txt");
    EXPECT_FALSE(c.headless);
    // The defaults need a fresh CommandLine, since c already holds 1024x768 and a seed from the
    // parse above.
    CommandLine d;
    ASSERT_EQ(Parse({}, d, problem), CommandLineAction::Run);
    EXPECT_FALSE(d.screenGiven);
    EXPECT_EQ(d.width, 1280);
    EXPECT_EQ(d.height, 720);
    EXPECT_TRUE(d.contentDir.empty());
}

TEST(CommandLine, TheBotPlaysItsOwnWayUnlessAStyleIsGiven) {
    CommandLine c;
    std::string problem;
    ASSERT_EQ(Parse({"--autoplay"}, c, problem), CommandLineAction::Run) << problem;
    EXPECT_EQ(c.style, "bot");
    // Parses into the same c again, so the given style has to replace the "bot" left by the first
    // call.
    ASSERT_EQ(Parse({"--autoplay", "--style", "clumsy", "--reaction", "3"}, c, problem),
              CommandLineAction::Run)
        << problem;
    EXPECT_EQ(c.style, "clumsy");
    EXPECT_FLOAT_EQ(c.reaction, 3.0f);
}

TEST(CommandLine, ALanguageIsAToleratedTagAndTheGameIsWrittenInSix) {
    // Being well formed and being available are separate questions: "nl", "zh_Hant" and "enm"
    // parse without complaint, and only LanguageAvailable turns them down. "enm" begins with "en"
    // but is another language, so comparing just the first two letters would be wrong. Letter case
    // and the choice of "-" or "_" make no difference, as "EN_us" shows.
    struct Case {
        const char* tag;
        bool available;
    } cases[] = {{"en", true},    {"en-GB", true}, {"EN_us", true},    {"fr", true},
                 {"fr-CA", true}, {"de_AT", true}, {"es", true},       {"pt-BR", true},
                 {"it", true},    {"nl", false},   {"zh_Hant", false}, {"enm", false}};
    for (const Case& k : cases) {
        CommandLine c;
        std::string problem;
        ASSERT_EQ(Parse({"--language", k.tag}, c, problem), CommandLineAction::Run) << k.tag << problem;
        // The tag is kept exactly as typed; matching it to a language is left to
        // LanguageAvailable.
        EXPECT_EQ(c.language, k.tag);
        EXPECT_TRUE(c.languageGiven);
        EXPECT_EQ(LanguageAvailable(c.language), k.available) << k.tag;
    }
    CommandLine d;
    std::string problem;
    ASSERT_EQ(Parse({}, d, problem), CommandLineAction::Run);
    EXPECT_EQ(d.language, "en");
    EXPECT_FALSE(d.languageGiven) << "without --language the stored choice or the default decides";
}

TEST(CommandLine, HelpAndVersionWinOverTheRest) {
    // In the last row the unknown option comes after --version and must not turn the result into
    // an error.
    struct Case {
        std::vector<const char*> args;
        CommandLineAction action;
    } cases[] = {
        {{"--help"}, CommandLineAction::Help},
        {{"--seed", "3", "--version"}, CommandLineAction::Version},
        {{"--version", "--bogus"}, CommandLineAction::Version},
    };
    for (const Case& k : cases) {
        CommandLine c;
        std::string problem;
        EXPECT_EQ(Parse(k.args, c, problem), k.action) << k.args[0];
    }
}

TEST(CommandLine, BadCommandLinesSayWhatIsWrong) {
    struct Case {
        std::vector<const char*> args;
        // The whole message is compared, so rewording one in the parser means changing its row
        // here. Some rows guard a particular slip: 4294968576 is 2^32 + 1280 and would pass as a
        // width of 1280 if cut to 32 bits, and 99999999999999999999 is beyond 2^64 - 1. The row
        // with "--headless=yes" also gives a script, so that the missing script cannot be the
        // complaint.
        const char* problem;
    } cases[] = {
        {{"--bogus"}, "unrecognized option '--bogus'"},
        {{"-x"}, "unrecognized option '-x'"},
        {{"level.txt"}, "unexpected argument 'level.txt'"},
        {{"--seed"}, "option '--seed' requires an argument"},
        {{"--headless=yes", "--script", "f"}, "option '--headless' doesn't allow an argument"},
        {{"--help=me"}, "option '--help' doesn't allow an argument"},
        {{"--seed", "-1"}, "--seed needs a whole number, got '-1'"},
        {{"--seed", "12ab"}, "--seed needs a whole number, got '12ab'"},
        {{"--seed", "99999999999999999999"}, "--seed needs a whole number, got '99999999999999999999'"},
        {{"--screen", "1280x720x3"}, "--screen needs WxH, e.g. 1280x720, got '1280x720x3'"},
        {{"--screen", "0x720"}, "--screen needs WxH, e.g. 1280x720, got '0x720'"},
        {{"--headless"}, "--headless needs --script FILE"},
        // Blanks, signs and sizes beyond 32 bits are not numbers here.
        {{"--seed", " -1"}, "--seed needs a whole number, got ' -1'"},
        {{"--seed", "+7"}, "--seed needs a whole number, got '+7'"},
        {{"--seed", "7 "}, "--seed needs a whole number, got '7 '"},
        {{"--seed", ""}, "--seed needs a whole number, got ''"},
        {{"--screen", "4294968576x720"}, "--screen needs WxH, e.g. 1280x720, got '4294968576x720'"},
        {{"--screen", " 800x 600"}, "--screen needs WxH, e.g. 1280x720, got ' 800x 600'"},
        {{"--screen", "+800x+600"}, "--screen needs WxH, e.g. 1280x720, got '+800x+600'"},
        {{"--screen", "800x"}, "--screen needs WxH, e.g. 1280x720, got '800x'"},
        {{"--screen", "16385x720"}, "--screen needs WxH, e.g. 1280x720, got '16385x720'"},
        {{"--screen", "-800x600"}, "--screen needs WxH, e.g. 1280x720, got '-800x600'"},
        {{"--reaction", " 1.5"}, "--reaction needs seconds above 0, e.g. 1.5, got ' 1.5'"},
        {{"--reaction", "inf"}, "--reaction needs seconds above 0, e.g. 1.5, got 'inf'"},
        {{"--style", "sloppy"}, "--style needs one of bot, impatient, busy, clumsy, got 'sloppy'"},
        {{"--language", "e"}, "--language needs a language code such as en or pt-BR, got 'e'"},
        {{"--language", "en-"}, "--language needs a language code such as en or pt-BR, got 'en-'"},
        {{"--language", "../fr"}, "--language needs a language code such as en or pt-BR, got '../fr'"},
        {{"--language", "fr BR"}, "--language needs a language code such as en or pt-BR, got 'fr BR'"},
        {{"--language", ""}, "--language needs a language code such as en or pt-BR, got ''"},
    };
    for (const Case& k : cases) {
        CommandLine c;
        std::string problem;
        EXPECT_EQ(Parse(k.args, c, problem), CommandLineAction::Error) << k.args[0];
        EXPECT_EQ(problem, k.problem);
    }
}

TEST(CommandLine, HelpListsEveryOptionOfTheTable) {
    std::string help = HelpText("/usr/share/shortorder");
    // Walks the parser's own option table, so an option added there is checked here without
    // touching this test.
    for (const CommandLineOption& o : CommandLineOptions())
        EXPECT_NE(help.find(std::string("  --") + o.name), std::string::npos) << o.name;
    EXPECT_NE(help.find("--version"), std::string::npos);
    EXPECT_NE(help.find("(default: /usr/share/shortorder)"), std::string::npos);
    // rfind with position 0 only matches at the start, so this checks the prefix and leaves the
    // version after it free.
    EXPECT_EQ(VersionText().rfind("shortorder (Short Order) ", 0), 0u);
}

TEST(ContentLocation, FoundBesideTheExecutable) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        // With two places filled, as in "installed copy first", the share folder must win over the
        // content folder beside the executable.
        std::vector<const char*> contentAt; // relative to the temporary root
        const char* exeDir;
        const char* found; // "" for none
    } cases[] = {
        {"installed", {"usr/share/shortorder"}, "usr/bin", "usr/share/shortorder"},
        {"build folder with a content link", {"build/content"}, "build", "build/content"},
        {"build folder inside the source tree", {"src/content"}, "src/build", "src/content"},
        {"installed copy first", {"p/share/shortorder", "p/bin/content"}, "p/bin", "p/share/shortorder"},
        {"nothing", {}, "usr/bin", ""},
    };
    for (const Case& k : cases) {
        // A new root for each case keeps folders made for an earlier one from being found.
        TempDir temp;
        fs::path root = temp.path();
        // On POSIX systems a path such as usr/bin/../share resolves only if usr/bin itself exists.
        fs::create_directories(root / k.exeDir);
        for (const char* at : k.contentAt) {
            fs::create_directories(root / at / "scene");
            WriteFile((root / at / "scene" / "main.json").string(), "{}");
        }
        // A folder without the scene file is not content.
        fs::create_directories(root / "usr/content/art");
        // For an executable in usr/bin this decoy is the content folder one level up, the place
        // where the source tree case finds its content. In the "nothing" case it must be passed
        // over, leaving no result.
        std::string error;
        // The second argument is relative to the executable's folder: from usr/bin/ it leads to
        // usr/share/shortorder. The result is compared with a normalised path, so it must come
        // back without any ".." in it.
        std::string found = FindContent((root / k.exeDir).string() + "/", "../share/shortorder", error);
        if (*k.found) {
            EXPECT_EQ(found, (root / k.found).lexically_normal().string()) << k.name;
        } else {
            EXPECT_EQ(found, "") << k.name;
            // A failed search has to tell the player which option helps and name the installed
            // location it tried, written out in full.
            EXPECT_NE(error.find("--content DIR"), std::string::npos) << error;
            EXPECT_NE(error.find((root / "usr/share/shortorder").string()), std::string::npos) << error;
        }
    }
}

} // namespace
