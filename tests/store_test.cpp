// The stored settings: durable only through a save, atomic saves, damaged files set aside.
#include "TestSupport.h"
#include "platform/Engine.h"
#include "platform/Store.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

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
