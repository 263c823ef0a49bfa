// Damaged, hostile and out-of-range stored settings: every case keeps what can be read, says so
// once, never writes a file the next start would reject, and never overwrites what it cannot read.
#include "TestSupport.h"
#include "app/GameApp.h"
#include "app/WindowMemory.h"
#include "kitchen/ResturantManager.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Store.h"
#include "save/GlobalInfo.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// Most tests plant a settings.json in a fresh temporary folder, open a Store on it, then compare
// three things: the values in memory, the error lines in the Engine's event list and the bytes
// left on disk. Where error lines are counted, the Engine is created before the Store, because the
// constructor of the Store does the loading. CheckLoad bundles these checks for arbitrary text and
// takes storefile::Read as its reference. Other tests start a whole GameApp to follow a stored
// value into the game's globals.
int ErrorLines(Engine& e) {
    int n = 0;
    // rfind with position 0 can match only at the start of the line, so this is a prefix test; the
    // bool adds 0 or 1.
    for (const auto& l : e.events.lines()) n += l.rfind("log error ", 0) == 0;
    return n;
}

// Returns full paths in the order the directory yields them, which is unspecified. Callers
// therefore compare the count or a set of contents, not positions.
std::vector<std::string> DamagedCopies(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& f : fs::directory_iterator(folder))
        if (f.path().filename().string().rfind("settings.json.damaged-", 0) == 0)
            out.push_back(f.path().string());
    return out;
}

// A file as a player's game writes it: the values of a few levels' play.
Store::Value Int(int v) { return Store::Value(v); }
const std::map<std::string, Store::Value> kPlayed = {
    {"BURGER", Int(1)},
    {"DONUT", Int(0)},
    {"Diamonds", Int(38)},
    {"DonutCookerDONUT", Int(2)},
    {"DONUT1TutorialShown", Int(1)},
    {"MusicOnOff", Int(1)},
    {"MusicVol", Store::Value(0.35f)},
    {"NewKitchenUnlocked", Int(-1)},
    {"STEAK", Int(0)},
    {"SoundOnOff", Int(0)},
    {"SoundVol", Store::Value(0.5f)},
    {"TotalLevelsUnlockedDONUT", Int(13)},
    {"TotalLevelsUnlockedSTEAK", Int(2)},
};
std::string PlayedFile() { return storefile::Write(kPlayed); }

// What must hold after any load: kept entries are exactly the file's own, a save of them is
// read back whole, and a damaged file leaves one error line and one copy of itself.
void CheckLoad(const std::string& label, const std::string& text) {
    // An ASSERT here leaves just this helper, not the calling test, so a loop over many texts goes
    // on to its next one. The label is what tells the failures apart.
    TempDir dir;
    const std::string file = dir.path() + "/settings.json";
    WriteFile(file, text);
    Engine engine;
    Store s(file);
    // The same text parsed without a file. The Store must hold just what the parser returns, so
    // this checks the Store's handling of files and errors; what the parser itself should accept
    // is tested separately below.
    storefile::ReadResult direct = storefile::Read(text);
    EXPECT_EQ(s.values(), direct.values) << label;
    EXPECT_EQ(ErrorLines(engine), direct.problem.empty() ? 0 : 1) << label;
    auto copies = DamagedCopies(dir.path());
    if (direct.problem.empty()) {
        EXPECT_TRUE(copies.empty()) << label;
    } else {
        // Must be an ASSERT: the next line indexes copies[0], which does not exist when nothing
        // was set aside.
        ASSERT_EQ(copies.size(), 1u) << label;
        EXPECT_EQ(ReadFile(copies[0]), text) << label;
    }
    // Even a damaged file may be written over at this point, because its original bytes are
    // already in the copy.
    ASSERT_TRUE(s.Save()) << label;
    // A second Engine gives the reload an event list of its own, so the error line of the first
    // load is not counted again.
    Engine quiet;
    Store again(file);
    EXPECT_EQ(again.values(), s.values()) << label;
    EXPECT_EQ(ErrorLines(quiet), 0) << label;
}
} // namespace

TEST(DamagedStore, EveryTruncationOfARealFileKeepsOnlyWhatWasWhole) {
    const std::string whole = PlayedFile();
    // Runs from the empty text to one byte short of the whole. Losing just the last byte must
    // already be reported, so this holds only while Write ends the file with a byte the syntax
    // needs, not with optional white space.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        std::string text = whole.substr(0, cut);
        storefile::ReadResult r = storefile::Read(text);
        EXPECT_FALSE(r.problem.empty()) << cut;
        // Never a value the player did not have: a number cut short ("38" to "3") is not taken.
        for (const auto& [k, v] : r.values) {
            // Stops the test on an unknown key, since at() on the next line would throw for it.
            ASSERT_TRUE(kPlayed.count(k)) << cut << " " << k;
            EXPECT_EQ(v, kPlayed.at(k)) << cut << " " << k;
        }
        // The parser is checked at every cut, but the round trip through the disk only at cuts 0,
        // 37, 74 and so on, as each one writes and reads several files.
        if (cut % 37 == 0) CheckLoad("cut at " + std::to_string(cut), text);
    }
    // Everything before the cut that was followed by its comma survives.
    std::string late = whole.substr(0, whole.find("TotalLevelsUnlockedSTEAK"));
    // The cut falls right after the opening quote of the STEAK key, so the DONUT entry before it
    // still has its comma and must be kept.
    EXPECT_EQ(storefile::Read(late).values.count("TotalLevelsUnlockedDONUT"), 1u);
}

TEST(DamagedStore, RandomBytesNeverCrashAndNeverLeaveAFileTheNextStartRejects) {
    Random rng;
    // A fixed seed makes the texts repeat from run to run, so a trial number in a failure message
    // is enough to reproduce it.
    rng.Seed(11);
    const std::string whole = PlayedFile();
    for (int trial = 0; trial < 60; ++trial) {
        std::string text = whole;
        if (trial % 2 == 0) { // noise from scratch
            // The length may come out as 0, so an empty file is among the possible inputs. The
            // upper bound of Range has to be exclusive: further down, text.size() is passed as the
            // bound for an index into text.
            text.assign(static_cast<size_t>(rng.Range(0, 300)), '\0');
            for (char& c : text) c = static_cast<char>(rng.Range(0, 256));
        } else { // a real file with a few bytes flipped
            // Odd trials change one to five bytes: trial 5 changes 1, trial 1 changes 2, trial 9
            // changes 5. A position can be drawn twice or get the byte it already had, so the text
            // may still be valid; CheckLoad accepts either outcome.
            for (int k = 0; k < 1 + trial % 5; ++k)
                text[static_cast<size_t>(rng.Range(0, static_cast<int>(text.size())))] =
                    static_cast<char>(rng.Range(0, 256));
        }
        CheckLoad("trial " + std::to_string(trial), text);
    }
}

TEST(DamagedStore, EachBadEntryIsDroppedAndEveryOtherEntryKept) {
    // One entry under test. The section in entries is left without its closing brace, because the
    // test appends another good entry to it and closes it then. For a dropped entry, value is not
    // looked at.
    struct Case {
        const char* entries; // spliced into a file that also holds good entries
        const char* key;     // the entry in question
        bool kept;
        Store::Value value;
    };
    // Integers beyond int but within 64 bits are clamped: 2147483648 becomes INT_MAX.
    // 99999999999999999999 does not fit 64 bits and is dropped instead. A fraction is no integer,
    // but a whole number is accepted as a float. 1e39 is a valid double yet beyond the largest
    // float, about 3.4e38, so it is dropped.
    const Case cases[] = {
        {R"("ints": {"X": "many")", "X", false, 0},
        {R"("ints": {"X": true)", "X", false, 0},
        {R"("ints": {"X": null)", "X", false, 0},
        {R"("ints": {"X": 1.5)", "X", false, 0},
        {R"("ints": {"X": [1, 2])", "X", false, 0},
        {R"("ints": {"X": {"a": 1})", "X", false, 0},
        {R"("ints": {"X": 2147483648)", "X", true, INT_MAX},
        {R"("ints": {"X": -2147483649)", "X", true, INT_MIN},
        {R"("ints": {"X": 18446744073709551615)", "X", true, INT_MAX},
        {R"("ints": {"X": 99999999999999999999)", "X", false, 0},
        {R"("ints": {"X": 7)", "X", true, 7},
        {R"("floats": {"X": "loud")", "X", false, 0},
        {R"("floats": {"X": false)", "X", false, 0},
        {R"("floats": {"X": [0.5])", "X", false, 0},
        {R"("floats": {"X": 1e39)", "X", false, 0},
        {R"("floats": {"X": -1e39)", "X", false, 0},
        {R"("floats": {"X": 1)", "X", true, 1.0f},
        {R"("floats": {"X": 0.25)", "X", true, 0.25f},
        {R"("floats": {"": 0.25)", "", false, 0},
    };
    for (const Case& c : cases) {
        // Takes the section name from between the first two quotes: entries + 1 skips the opening
        // one and strchr finds the closing one, giving "ints" or "floats".
        std::string section(c.entries + 1, std::strchr(c.entries + 1, '"'));
        // For the entry X = 7 the finished text is {"format": 1, "ints": {"X": 7, "Good": 3},
        // "extra": 1, "floats": {"MusicVol": 0.5}}. The insertion goes just before the last brace,
        // so the other section follows the entry in question and shows that reading went on after
        // it.
        std::string text = std::string(R"({"format": 1, )") + c.entries + R"(, "Good": 3}, "extra": 1})";
        if (section == "floats")
            text.insert(text.size() - 1, R"(, "ints": {"Diamonds": 38})");
        else
            text.insert(text.size() - 1, R"(, "floats": {"MusicVol": 0.5})");
        storefile::ReadResult r = storefile::Read(text);
        EXPECT_EQ(r.values.count(c.key) == 1, c.kept) << c.entries;
        // Without the count, at() would throw after the failed expectation above and hide the
        // remaining cases.
        if (c.kept && r.values.count(c.key)) {
            EXPECT_EQ(r.values.at(c.key), c.value) << c.entries;
        }
        EXPECT_EQ(r.values.count("Good"), 1u) << c.entries;
        // Two entries are expected whatever happens to X: Good and the one in the other section.
        // The unknown "extra" must not be counted, so the size is 2 or 3.
        EXPECT_EQ(r.values.size(), 2u + c.kept) << c.entries;
        CheckLoad(c.entries, text);
    }
    // A number beyond double range is a syntax error: what came before it stays.
    EXPECT_EQ(storefile::Read(R"({"format": 1, "ints": {"A": 1}, "floats": {"X": 1e400}})").values.size(),
              1u);
    // A file of an unknown format is not interpreted at all; a newer one is read for what this
    // version knows of it (see StoresFromElsewhere).
    EXPECT_EQ(storefile::Read(R"({"format": 2, "ints": {"Diamonds": 38}})").values.size(), 1u);
    // In these three the values come before the format, so the reader has already passed them when
    // it meets a format it cannot accept and must still return none of them.
    EXPECT_TRUE(storefile::Read(R"({"ints": {"Diamonds": 38}, "format": "1"})").values.empty());
    EXPECT_TRUE(storefile::Read(R"({"ints": {"Diamonds": 38}, "format": 0})").values.empty());
    EXPECT_TRUE(storefile::Read(R"({"ints": {"Diamonds": 38}, "format": 2.5})").values.empty());
}

// A number at the end of the input may be the start of a longer one: 38 could be what is left of
// 385. Only a following comma or brace proves that it was complete.
TEST(DamagedStore, ANumberCountsOnlyWhenACommaOrAClosingBraceFollowsIt) {
    struct Case {
        std::string after; // what follows "Diamonds":38 where the file ends
        bool kept;
    };
    // The zero bytes are given with an explicit length, because a std::string built from a plain
    // literal would stop at the first one and repeat the empty case.
    const Case cases[] = {
        {"", false},       {std::string("\0\0", 2), false},
        {"\n", false},     {"  \r\n\t", false},
        {"x", false},      {"-", false},
        {" 5", false},     {"\"", false},
        {":", false},      {",", true},
        {" ,\n", true},    {"}", true},
        {"\n}\n", true},   {",\"MusicOnOff\":1", true},
        {", \"Mus", true},
    };
    for (const Case& c : cases) {
        for (const char* section : {"ints", "floats"}) {
            std::string text =
                std::string(R"({"format": 1, ")") + section + R"(": {"A": 1, "Diamonds": 38)" + c.after;
            storefile::ReadResult r = storefile::Read(text);
            SCOPED_TRACE(text);
            // Holds even where the number is kept: a brace in these cases closes just the section,
            // and the outer object is still open when the text ends.
            EXPECT_FALSE(r.problem.empty());
            EXPECT_EQ(r.values.count("A"), 1u);
            EXPECT_EQ(r.values.count("Diamonds"), c.kept ? 1u : 0u);
        }
    }
    // Zero bytes after the number, as a crash can leave them on some file systems.
    std::string zeros = std::string(R"({"format": 1, "ints": {"Diamonds": 3)") + std::string(40, '\0');
    EXPECT_EQ(storefile::Read(zeros).values.count("Diamonds"), 0u);
    CheckLoad("zero bytes after a number", zeros);
}

TEST(DamagedStore, StoresFromElsewhere) {
    // Files that are readable at least in part but not as this version would write them. The kept
    // map is compared whole, so an extra entry fails a case as much as a missing one.
    struct Case {
        const char* label;
        const char* text;
        std::map<std::string, Store::Value> kept;
        bool saves;          // false: the file is never written over
        const char* problem; // in the load's error line
        const char* notice;  // in the player's notice
    };
    // The first two cases hold content this version does not know, such as "pets", which a save
    // would lose; hence saves is false. In the second the format comes last, so the reader learns
    // that the file is newer only after reading the values. With duplicates the later one wins,
    // even across sections: X is 1 in ints, then 0.5 in floats, and stays 0.5.
    const Case cases[] = {
        {"a newer format",
         R"({"format": 2, "ints": {"Diamonds": 38}, "floats": {"MusicVol": 0.5}, "pets": {"cat": 1}})",
         {{"Diamonds", Int(38)}, {"MusicVol", Store::Value(0.5f)}},
         false,
         "are of format 2, newer than this version's 1",
         "from a newer version of the game: progress will not be saved"},
        {"a newer format, said last",
         R"({"ints": {"Diamonds": 38, "Odd": [1]}, "zoo": 1, "format": 7})",
         {{"Diamonds", Int(38)}},
         false,
         "kept 1 entry this version knows",
         "newer version"},
        {"a key in both sections",
         R"({"format": 1, "ints": {"X": 1, "Diamonds": 38}, "floats": {"X": 0.5}})",
         {{"Diamonds", Int(38)}, {"X", Store::Value(0.5f)}},
         true,
         "X is given twice (the later value is kept)",
         "everything that could be read is kept"},
        {"a key twice in one section",
         R"({"format": 1, "ints": {"X": 1, "X": 2}})",
         {{"X", Int(2)}},
         true,
         "X is given twice",
         "everything that could be read is kept"},
        {"text after the settings",
         R"({"format": 1, "ints": {"Diamonds": 38}}garbage)",
         {{"Diamonds", Int(38)}},
         true,
         "unexpected text after the settings at byte",
         "everything that could be read is kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        const std::string file = dir.path() + "/settings.json";
        WriteFile(file, c.text);
        Engine engine;
        Store s(file);
        EXPECT_EQ(s.values(), c.kept);
        EXPECT_EQ(s.canSave(), c.saves);
        EXPECT_EQ(ErrorLines(engine), 1);
        EXPECT_NE(s.loadProblem().find(c.problem), std::string::npos) << s.loadProblem();
        // The text stops at "entr" so that it matches both "1 entry" and "2 entries".
        EXPECT_NE(s.loadProblem().find("kept " + std::to_string(c.kept.size()) + " entr"), std::string::npos)
            << s.loadProblem();
        EXPECT_NE(s.TakeNotice().find(c.notice), std::string::npos);
        EXPECT_EQ(s.TakeNotice(), ""); // once
        // Values can still be changed in memory when saving is barred; Save then reports the
        // refusal by returning false.
        s.SetInt("Diamonds", 40);
        EXPECT_EQ(s.Save(), c.saves);
        if (c.saves) {
            EXPECT_EQ(Store(file).values(), s.values());
        } else {
            EXPECT_EQ(ReadFile(file), c.text);
            // A newer file is not damaged and stays where it is, so no copy is made.
            EXPECT_TRUE(DamagedCopies(dir.path()).empty());
            RememberFullScreen(s, true); // the window's keys leave it alone too
            EXPECT_EQ(ReadFile(file), c.text);
        }
    }
    // A newer file reaches the game: the balance is there to play with.
    TempDir dir;
    // g_Diamonds is static and outlives each GameApp. 77 is a balance no other test in this file
    // stores, so a value left by one of them cannot pass for this one.
    WriteFile(dir.path() + "/settings.json", R"({"format": 3, "ints": {"Diamonds": 77}, "floats": {}})");
    GameOptions options;
    options.contentDir = ShippedContent();
    options.saveDir = dir.path();
    GameApp app(options);
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    app.engine().Step(1.0f / 60);
    EXPECT_EQ(GlobalInfo::g_Diamonds, 77);
    ASSERT_NE(app.engine().notice(), nullptr);
    EXPECT_NE(app.engine().notice()->find("newer version"), std::string::npos);
}

TEST(DamagedStore, ALinkedSettingsFileStaysALinkWhoseTargetIsReplacedWhole) {
    TempDir dir;
    const std::string file = dir.path() + "/settings.json", elsewhere = dir.path() + "/elsewhere";
    fs::create_directory(elsewhere);
    WriteFile(elsewhere + "/mine.json", R"({"format": 1, "ints": {"Diamonds": 38}})");
    // The target is relative, so it has to be resolved against the folder of the link and not
    // against the working directory of the process.
    fs::create_symlink("elsewhere/mine.json", file);
    {
        Engine engine;
        Store s(file);
        EXPECT_EQ(s.GetInt("Diamonds"), 38);
        s.SetInt("Diamonds", 40);
        ASSERT_TRUE(s.Save());
        EXPECT_EQ(ErrorLines(engine), 0);
    }
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(Store(elsewhere + "/mine.json").GetInt("Diamonds"), 40);
    // The temporary file may be left neither beside the link nor beside its target.
    EXPECT_FALSE(fs::exists(file + ".tmp"));
    EXPECT_FALSE(fs::exists(elsewhere + "/mine.json.tmp"));
    // A link that leads nowhere is not replaced by a file: the save fails and says so.
    const std::string dangling = dir.path() + "/dangling.json";
    fs::create_symlink(dir.path() + "/no-such-folder/x.json", dangling);
    Engine engine;
    Store s(dangling);
    s.SetInt("Diamonds", 1);
    EXPECT_FALSE(s.Save());
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_NE(engine.events.lines().back().find("cannot follow the link"), std::string::npos);
}

TEST(DamagedStore, ADamagedFileThatCannotBeSetAsideIsNeverWrittenOver) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "file size limits do not reach Node's file layer";
#endif
    TempDir dir;
    const std::string file = dir.path() + "/settings.json";
    // 0x1 breaks the syntax after two complete entries, so the load has something to keep and also
    // a reason to set the file aside.
    const std::string text = R"({"format": 1, "ints": {"Diamonds": 38, "MusicOnOff": 0, "DONUT": 0x1})";
    WriteFile(file, text);
    // No room for the copy: every write beyond a few bytes fails, as on a full disk.
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    // Only the soft limit is lowered, so the process may raise it again without privileges. Eight
    // bytes are far fewer than the copy needs.
    small.rlim_cur = 8;
    // Has to come before the limit is set: by default SIGXFSZ ends the process, but when it is
    // ignored the write fails with EFBIG, which the load can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    Engine engine;
    // Held by pointer so that the Store is built under the limit, used after it is lifted and
    // destroyed before the file is compared. The limit applies to the whole process, so it is
    // lifted right after the load.
    auto s = std::make_unique<Store>(file);
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(s->GetInt("Diamonds"), 38);
    EXPECT_FALSE(s->canSave());
    EXPECT_TRUE(DamagedCopies(dir.path()).empty());
    EXPECT_NE(s->loadProblem().find("could not keep a copy (File too large)"), std::string::npos)
        << s->loadProblem();
    EXPECT_NE(s->loadProblem().find("cannot save progress"), std::string::npos);
    EXPECT_NE(s->TakeNotice().find("progress will not be saved"), std::string::npos);
    s->SetInt("Diamonds", 40);
    EXPECT_FALSE(s->Save());
    RememberWindowPlace(*s, WindowPlace{{10, 10, 800, 600}, false});
    // Destroying the Store first means the comparison also covers anything done at its end of
    // life.
    s.reset();
    EXPECT_EQ(ReadFile(file), text);
    EXPECT_EQ(ErrorLines(engine), 1);
}

TEST(DamagedStore, ASaveNeverWritesAFileLargerThanALoadReads) {
    TempDir dir;
    const std::string file = dir.path() + "/settings.json";
    Engine engine;
    Store s(file);
    s.SetFloat("MusicVol", 0.2f);
    int added = 0;
    while (added < 300000 && s.SetInt("K" + std::to_string(added), 1)) ++added;
    // 300000 is just a bound that keeps the loop finite. Reaching it would mean that no key was
    // ever refused.
    ASSERT_LT(added, 300000);
    EXPECT_GT(added, 76000); // written compactly: far more than the game will ever hold
    EXPECT_EQ(ErrorLines(engine), 1);
    EXPECT_FALSE(s.SetInt("AnotherNewKey", 1)); // refused again, said once
    EXPECT_EQ(ErrorLines(engine), 1);
    EXPECT_FALSE(s.HasKey("AnotherNewKey"));
    // The values already held still change, to their widest.
    EXPECT_TRUE(s.SetFloat("MusicVol", -1.17549435e-38f));
    // Going from 1 to INT_MIN takes 10 more characters per value, 3000 bytes in all. New keys must
    // therefore be refused early enough to leave room for the values already held to grow.
    for (int i = 0; i < 300; ++i) EXPECT_TRUE(s.SetInt("K" + std::to_string(i), INT_MIN));
    ASSERT_TRUE(s.Save());
    EXPECT_LE(fs::file_size(file), storefile::kMaxFileBytes);
    Engine quiet;
    Store again(file);
    EXPECT_TRUE(again.loadProblem().empty()) << again.loadProblem();
    EXPECT_TRUE(again.canSave());
    EXPECT_EQ(again.values(), s.values());
}

TEST(DamagedStore, AFileThatWouldOutgrowTheCapWhenWrittenIsNeverWritten) {
    // Short floats are written in full ("0.1" as 0.10000000149011612): a file just under the cap
    // holding many of them would come out far beyond it.
    TempDir dir;
    const std::string file = dir.path() + "/settings.json";
    std::string text = R"({"format":1,"floats":{)";
    // Stops 100 bytes short of the cap. One entry such as ,"F12345":0.1 adds 13 bytes, so the last
    // one and the closing braces still fit, and the file loads without a problem. Written in full,
    // each 0.1 grows from 3 to 19 characters.
    for (int i = 0; text.size() < storefile::kMaxFileBytes - 100; ++i)
        text += (i ? ",\"F" : "\"F") + std::to_string(i) + "\":0.1";
    text += "}}";
    WriteFile(file, text);
    Engine engine;
    Store s(file);
    EXPECT_TRUE(s.loadProblem().empty());
    EXPECT_FALSE(s.Save());
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(ErrorLines(engine), 1); // said once
    EXPECT_NE(s.TakeNotice().find("Progress could not be saved"), std::string::npos);
    EXPECT_EQ(ReadFile(file), text);
    // The content is already too large to be written, so a key that would add to it is refused as
    // well.
    EXPECT_FALSE(s.SetInt("NewKey", 1));
}

TEST(DamagedStore, OutOfRangeGameValuesAreClampedOrIgnoredAtStartUp) {
    // The two texts are spliced into the sections of a valid file, and check runs once the game
    // has started with it.
    struct Case {
        const char* ints;
        const char* floats;
        std::function<void(ResturantManager&)> check;
    };
    auto restaurant = [](ResturantManager& rm, int i) { return rm.m_Resturants[static_cast<size_t>(i)]; };
    // There are two lines of defence. Numbers that do not fit their type are handled by the load:
    // 99999999999 becomes INT_MAX, and 1e39 is dropped, which leaves the volume at 0.2. Numbers
    // that fit but make no sense to the game are handled at start-up: -5 diamonds become 0, and a
    // NewKitchenUnlocked of 4 or -2 becomes -1.
    const Case cases[] = {
        {R"("Diamonds": -5)", "", [](ResturantManager&) { EXPECT_EQ(GlobalInfo::g_Diamonds, 0); }},
        {R"("Diamonds": 99999999999)", "",
         [](ResturantManager&) { EXPECT_EQ(GlobalInfo::g_Diamonds, INT_MAX); }},
        {"", R"("MusicVol": 1.5, "SoundVol": -1)",
         [](ResturantManager&) {
             EXPECT_FLOAT_EQ(GlobalInfo::g_MusicVolume, 1.0f);
             EXPECT_FLOAT_EQ(GlobalInfo::g_SoundVolume, 0.0f);
         }},
        {"", R"("MusicVol": 1e39)",
         [](ResturantManager&) { EXPECT_FLOAT_EQ(GlobalInfo::g_MusicVolume, 0.2f); }},
        {R"("TotalLevelsUnlockedDONUT": 0, "TotalLevelsUnlockedSTEAK": 31, "TotalLevelsUnlockedBURGER": 4294967297)",
         "",
         [&](ResturantManager& rm) {
             EXPECT_EQ(restaurant(rm, 0)->m_LevelsUnlocked, 1);
             EXPECT_EQ(restaurant(rm, 1)->m_LevelsUnlocked, 30);
             // 4294967297 is 2^32 + 1, which would turn into 1 if it were cut to 32 bits. Clamped
             // to INT_MAX first and to the level count after that, it gives 30.
             EXPECT_EQ(restaurant(rm, 3)->m_LevelsUnlocked, 30);
         }},
        {R"("DONUT": 2, "STEAK": -1, "ICECREAM": 0)", "",
         [&](ResturantManager& rm) {
             EXPECT_EQ(restaurant(rm, 0)->m_Islocked, 0); // authored flags stay
             EXPECT_EQ(restaurant(rm, 1)->m_Islocked, 1);
             EXPECT_EQ(restaurant(rm, 2)->m_Islocked, 0);
         }},
        {R"("NewKitchenUnlocked": 4)", "",
         [](ResturantManager&) { EXPECT_EQ(GlobalInfo::g_NewKitchenUnlocked, -1); }},
        {R"("NewKitchenUnlocked": -2)", "",
         [](ResturantManager&) { EXPECT_EQ(GlobalInfo::g_NewKitchenUnlocked, -1); }},
        {R"("NewKitchenUnlocked": 2)", "",
         [](ResturantManager&) { EXPECT_EQ(GlobalInfo::g_NewKitchenUnlocked, 2); }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteFile(dir.path() + "/settings.json",
                  std::string(R"({"format": 1, "ints": {)") + c.ints + R"(}, "floats": {)" + c.floats + "}}");
        GameOptions options;
        options.contentDir = ShippedContent();
        options.saveDir = dir.path();
        GameApp app(options);
        std::string error;
        ASSERT_TRUE(app.Start(error)) << error;
        auto* rm = app.engine().scene().FindComponent<ResturantManager>();
        ASSERT_NE(rm, nullptr);
        SCOPED_TRACE(std::string(c.ints) + c.floats);
        c.check(*rm);
    }
}

TEST(DamagedStore, AFileThatCannotBeReadIsReportedAndNeverOverwritten) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "FIFOs, devices and permissions of the host's files do not reach Node's file layer";
#endif
    // plant puts something at the settings path that cannot be read as a normal file. A FIFO
    // without a writer would block a plain open for reading and /dev/zero has no end, so the load
    // must also return, not just fail.
    struct Case {
        const char* label;
        std::function<void(const std::string& file)> plant;
    };
    const Case cases[] = {
        {"a FIFO", [](const std::string& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [](const std::string& f) { fs::create_symlink("/dev/zero", f); }},
        {"a folder", [](const std::string& f) { fs::create_directory(f); }},
        {"a link to itself", [](const std::string& f) { fs::create_symlink(f, f); }},
        {"a file beyond the size cap",
         [](const std::string& f) {
             // Valid settings followed by 2 MiB of spaces, so that nothing but the size can be the
             // reason for the refusal.
             WriteFile(f, R"({"format": 1, "ints": {"Diamonds": 38}})" + std::string(2 << 20, ' '));
         }},
        {"a file without read permission",
         [](const std::string& f) {
             WriteFile(f, R"({"format": 1, "ints": {"Diamonds": 38}})");
             fs::permissions(f, fs::perms::none);
         }},
    };
    for (const Case& c : cases) {
        if (std::string(c.label) == "a file without read permission" && ::geteuid() == 0)
            continue; // root reads all
        TempDir dir;
        const std::string file = dir.path() + "/settings.json";
        c.plant(file);
        struct stat before {};
        // lstat looks at the entry itself. stat would follow the links, and it would fail on the
        // one that points to itself.
        ASSERT_EQ(::lstat(file.c_str(), &before), 0) << c.label;
        Engine engine;
        Store s(file);
        EXPECT_FALSE(s.canSave()) << c.label;
        EXPECT_EQ(ErrorLines(engine), 1) << c.label;
        EXPECT_NE(s.loadProblem().find("cannot be read"), std::string::npos) << c.label;
        s.SetInt("Diamonds", 40); // the game plays on from memory
        EXPECT_EQ(s.GetInt("Diamonds"), 40);
        EXPECT_FALSE(s.Save()) << c.label;
        EXPECT_FALSE(s.Save()) << c.label;
        EXPECT_EQ(ErrorLines(engine), 1) << c.label; // said once
        struct stat after {};
        ASSERT_EQ(::lstat(file.c_str(), &after), 0) << c.label;
        // A save that renames a new file into place would change the inode, and a write into the
        // old file would change its modification time.
        EXPECT_EQ(after.st_ino, before.st_ino) << c.label;
        EXPECT_EQ(after.st_mtime, before.st_mtime) << c.label;
        EXPECT_TRUE(DamagedCopies(dir.path()).empty()) << c.label;
    }
}

// The three loads follow each other at once, so names that differed only by the second could
// clash. A clash would lose one of the texts, which the set comparison would show.
TEST(DamagedStore, CopiesOfDamagedFilesSetAsideInOneSecondDoNotCollide) {
    TempDir dir;
    const std::string file = dir.path() + "/settings.json";
    for (int i = 0; i < 3; ++i) {
        WriteFile(file, "{damaged " + std::to_string(i));
        Engine engine;
        Store s(file);
    }
    auto copies = DamagedCopies(dir.path());
    ASSERT_EQ(copies.size(), 3u);
    std::set<std::string> texts;
    for (const auto& c : copies) texts.insert(ReadFile(c));
    EXPECT_EQ(texts, (std::set<std::string>{"{damaged 0", "{damaged 1", "{damaged 2"}));
}

TEST(DamagedStore, ASaveNeverWritesThroughALinkPlantedAtTheTemporaryName) {
    TempDir dir;
    const std::string file = dir.path() + "/settings.json", victim = dir.path() + "/victim";
    WriteFile(victim, "precious");
    // A save that simply opened the temporary name for writing would follow this link and replace
    // the victim's content.
    fs::create_symlink(victim, file + ".tmp");
    Engine engine;
    Store s(file);
    s.SetInt("Diamonds", 38);
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(ReadFile(victim), "precious");
    EXPECT_EQ(Store(file).GetInt("Diamonds"), 38);
    EXPECT_FALSE(fs::exists(file + ".tmp"));
    // exists follows links and is false for one whose target is gone, so this asks separately
    // whether a link is left under the name itself.
    EXPECT_FALSE(fs::is_symlink(file + ".tmp"));
}

TEST(DamagedStore, KeysAndValuesTheFileCannotHoldAreRefused) {
    TempDir dir;
    const std::string file = dir.path() + "/settings.json";
    Engine engine;
    Store s(file);
    s.SetFloat("MusicVol", 0.5f);
    // In order: an empty key, a byte that cannot occur in UTF-8, an overlong encoding of "/", a
    // control character, and a key that is too long.
    const std::string badKeys[] = {"", "bad\xff", "\xc0\xaf", "a\nb", std::string(300, 'k')};
    for (const std::string& k : badKeys) EXPECT_FALSE(s.SetInt(k, 1)) << k;
    // JSON has no form for NaN or the infinities. A refused value must leave the old one in place,
    // which the reload checks by finding 0.5.
    EXPECT_FALSE(s.SetFloat("MusicVol", std::nanf("")));
    EXPECT_FALSE(s.SetFloat("MusicVol", INFINITY));
    EXPECT_FALSE(s.SetFloat("SoundVol", -INFINITY));
    EXPECT_TRUE(s.SetInt("caf\xc3\xa9", 2)); // well-formed UTF-8 is fine
    ASSERT_TRUE(s.Save());
    Engine quiet;
    Store again(file);
    EXPECT_EQ(ErrorLines(quiet), 0);
    EXPECT_FLOAT_EQ(again.GetFloat("MusicVol"), 0.5f);
    EXPECT_FALSE(again.HasKey("SoundVol"));
    EXPECT_EQ(again.GetInt("caf\xc3\xa9"), 2);
    EXPECT_EQ(again.values().size(), 2u);
}

TEST(DamagedStore, TheWindowBuildTellsOfADamagedFileOnStandardError) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "standard error is the browser's console there, not a file to capture";
#endif
    TempDir dir;
    WriteFile(dir.path() + "/settings.json", R"({"format": 1, "ints": {"Diamonds": 38, "X": "bad"}})");
    GameOptions options;
    options.contentDir = ShippedContent();
    options.saveDir = dir.path();
    options.echoLog = true;
    GameApp app(options);
    std::string error;
    // Capturing has to begin before Start, because the settings are loaded and the message printed
    // during it. It ends before the ASSERT, so the result is kept in a bool until then.
    testing::internal::CaptureStderr();
    bool started = app.Start(error);
    std::string printed = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(started) << error;
    EXPECT_NE(printed.find("are damaged (ints.X is a text)"), std::string::npos) << printed;
    EXPECT_EQ(app.engine().store->loadProblem().rfind("stored settings ", 0), 0u);
    EXPECT_EQ(GlobalInfo::g_Diamonds, 38);
}
