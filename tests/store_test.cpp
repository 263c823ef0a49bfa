// The stored settings: durable only through a save, atomic saves, damaged files set aside.
#include "TestSupport.h"
#include "app/GameApp.h"
#include "platform/Engine.h"
#include "platform/SaveFolderLock.h"
#include "platform/Store.h"
#include "save/GlobalInfo.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {
int ErrorLines(const Engine& e) {
    int n = 0;
    for (const auto& l : e.events.lines()) n += l.rfind("log error ", 0) == 0;
    return n;
}

// Makes every save into `file` fail (something sits where its temporary file goes), or lets it
// succeed again.
void BlockSaves(const std::string& file, bool blocked) {
    if (blocked)
        fs::create_directories(file + ".tmp/in-the-way");
    else
        fs::remove_all(file + ".tmp");
}
} // namespace

TEST(StoredSettings, ValuesAreDurableOnlyAfterASave) {
    TempDir dir;
    std::string file = dir.path() + "/settings.json";
    {
        Store s(file);
        s.SetInt("Diamonds", 12);
        s.SetFloat("MusicVol", 0.25f);
        ASSERT_TRUE(s.Save());
        s.SetInt("DonutCookerDONUT", 3); // written, never saved
    }
    Store again(file);
    EXPECT_EQ(again.GetInt("Diamonds"), 12);
    EXPECT_FLOAT_EQ(again.GetFloat("MusicVol"), 0.25f);
    EXPECT_FALSE(again.HasKey("DonutCookerDONUT"));
    EXPECT_EQ(again.GetInt("Missing", -1), -1);
    EXPECT_EQ(again.GetInt("MusicVol", 7), 7); // a float does not read as an int
    EXPECT_FALSE(fs::exists(file + ".tmp"));
}

TEST(StoredSettings, ASaveInterruptedBeforeItsRenameLeavesTheOldFileWhole) {
    TempDir dir;
    std::string file = dir.path() + "/settings.json";
    Store s(file);
    s.SetInt("Diamonds", 5);
    ASSERT_TRUE(s.Save());
    // A crash mid-save leaves at most a half-written temporary file beside the real one.
    WriteFile(file + ".tmp", "{\"format\": 1, \"ints\": {\"Diam");
    Store after(file);
    EXPECT_EQ(after.GetInt("Diamonds"), 5);
    EXPECT_TRUE(after.setAsidePath().empty());
    after.SetInt("Diamonds", 6);
    ASSERT_TRUE(after.Save()); // and the next save replaces the leftover
    EXPECT_EQ(Store(file).GetInt("Diamonds"), 6);
}

TEST(StoredSettings, ADamagedFileIsSetAsideLoggedOnceAndDefaultsApply) {
    const char* damaged[] = {"{not json", "[1, 2]", "{\"format\": 1, \"ints\": {\"Diamonds\": \"many\"}}",
                             ""};
    for (const char* text : damaged) {
        TempDir dir;
        std::string file = dir.path() + "/settings.json";
        WriteFile(file, text);
        Engine engine; // collects the log
        Store s(file);
        EXPECT_FALSE(s.HasKey("Diamonds")) << text;
        ASSERT_FALSE(s.setAsidePath().empty()) << text;
        EXPECT_EQ(ReadFile(s.setAsidePath()), text); // kept for inspection, unchanged
        EXPECT_FALSE(fs::exists(file));
        int errors = 0;
        for (const auto& l : engine.events.lines()) errors += l.rfind("log error ", 0) == 0;
        EXPECT_EQ(errors, 1) << text;
        s.SetInt("Diamonds", 1);
        EXPECT_TRUE(s.Save());
        EXPECT_EQ(Store(file).GetInt("Diamonds"), 1);
    }
}

TEST(StoredSettings, AnUnwritableFolderFailsTheSaveWithALogLineNotACrash) {
    Engine engine;
    Store s("/nonexistent-folder-for-sure/settings.json");
    s.SetInt("Diamonds", 1);
    EXPECT_FALSE(s.Save());
    ASSERT_FALSE(engine.events.lines().empty());
    EXPECT_EQ(engine.events.lines().back().rfind("log error stored settings not saved", 0), 0u);
}

TEST(StoredSettings, AFailedSaveIsShownOnceUntilASaveSucceedsAgainAndEverySaveTriesAgain) {
    TempDir dir;
    const std::string file = dir.path() + "/settings.json";
    Engine engine;
    engine.store = std::make_unique<Store>(file);
    Store& s = *engine.store;
    BlockSaves(file, true);
    s.SetInt("Diamonds", 1);
    EXPECT_FALSE(s.Save());
    engine.Step(1.0f / 60); // the notice reaches the screen at the end of the frame
    ASSERT_NE(engine.notice(), nullptr);
    EXPECT_EQ(engine.notice()->rfind("Progress could not be saved (", 0), 0u) << *engine.notice();
    EXPECT_NE(engine.notice()->find("tries again at the next save"), std::string::npos);
    s.SetInt("Diamonds", 2);
    EXPECT_FALSE(s.Save()); // tried again, failed again: said once
    EXPECT_EQ(s.TakeNotice(), "");
    EXPECT_EQ(ErrorLines(engine), 1);
    engine.Step(Engine::kNoticeSeconds + 1);
    EXPECT_EQ(engine.notice(), nullptr); // shown for a while, then gone
    // The disk is usable again: the next save writes everything held.
    BlockSaves(file, false);
    s.SetInt("Diamonds", 3);
    EXPECT_TRUE(s.Save());
    EXPECT_EQ(Store(file).GetInt("Diamonds"), 3);
    EXPECT_EQ(engine.events.lines().back(), "log info stored settings saved again");
    // A failure after a success is a new one: said again.
    BlockSaves(file, true);
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(ErrorLines(engine), 2);
    EXPECT_NE(s.TakeNotice(), "");
}

TEST(StoredSettings, OneCopyOfTheGameSavesIntoAFolderAtATime) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the page is the one copy of the game on its storage";
#endif
    TempDir dir;
    const std::string file = dir.path() + "/settings.json";
    const std::string saved = R"({"format":1,"ints":{"Diamonds":600}})";
    WriteFile(file, saved);
    auto first = std::make_unique<SaveFolderLock>(dir.path());
    EXPECT_FALSE(first->inUseElsewhere());
    SaveFolderLock second(dir.path());
    EXPECT_TRUE(second.inUseElsewhere());
    // The second copy plays on from the progress there is, says once that it does not save, and
    // never writes.
    GameOptions options;
    options.contentDir = ShippedContent();
    options.saveDir = dir.path();
    options.saveFolderUse = SaveFolderUse::InUseElsewhere;
    GameApp app(options);
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    app.engine().Step(1.0f / 60);
    EXPECT_EQ(GlobalInfo::g_Diamonds, 600);
    ASSERT_NE(app.engine().notice(), nullptr);
    EXPECT_EQ(*app.engine().notice(), "The game is already running: this copy will not save progress.");
    EXPECT_EQ(ErrorLines(app.engine()), 1);
    Store& store = *app.engine().store;
    EXPECT_FALSE(store.canSave());
    store.SetInt("MusicOnOff", 0);
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(ReadFile(file), saved);
    EXPECT_EQ(ErrorLines(app.engine()), 1);
    // Once the first copy ends, the folder is free.
    first.reset();
    SaveFolderLock third(dir.path());
    EXPECT_FALSE(third.inUseElsewhere());
    // A folder where the lock file cannot be made does not stop the game.
    SaveFolderLock nowhere(dir.path() + "/no-such-folder");
    EXPECT_FALSE(nowhere.inUseElsewhere());
}
