// Saves off the frame: the store hands snapshots to a writer; the desktop binding's writer puts
// them on disk in the background and coalesces bursts, and everything saved before a reload or
// the end of the application is on disk by then.
#include "TestSupport.h"
#include "app/GameApp.h"
#include "platform/BackgroundStoreWriter.h"
#include "platform/DurableFile.h"
#include "platform/Engine.h"
#include "platform/Store.h"
#include "platform/Threads.h"
#include "save/PlayerPrefsManager.h"
#include "screens/UIManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {
// A disk that writes nothing until it is asked to flush: what a slow disk looks like to a game
// that does not wait.
class HeldWriter final : public StoreWriter {
public:
    void Write(const std::string& path, std::string text) override { held_[path] = std::move(text); }
    bool Flush() override {
        bool ok = true;
        for (const auto& [path, text] : held_) {
            std::string error;
            ok = durable::ReplaceFile(path, text, error) && ok;
        }
        held_.clear();
        ++flushes;
        return ok;
    }
    std::string TakeError() override { return {}; }
    int flushes = 0;

private:
    std::map<std::string, std::string> held_;
};

// The balance in the file on disk, or -1.
int StoredDiamonds(const std::string& dir) {
    storefile::Values v = storefile::Read(ReadFile(dir + "/settings.json")).values;
    return v.count("Diamonds") ? std::get<int>(v.at("Diamonds")) : -1;
}
} // namespace

TEST(SavesOffTheFrame, ABurstOfSavesCoalescesAndTheLastIsOnDiskAfterAFlush) {
    if (!kThreadsAvailable) GTEST_SKIP() << "this build has no threads: saves are written at once";
    TempDir dir;
    BackgroundStoreWriter writer;
    {
        Store s(dir.path() + "/settings.json", &writer);
        for (int i = 1; i <= 2000; ++i) {
            s.SetInt("Diamonds", i);
            ASSERT_TRUE(s.Save());
        }
        ASSERT_TRUE(s.Flush());
        EXPECT_EQ(StoredDiamonds(dir.path()), 2000);
        s.SetInt("Diamonds", 2001);
        s.Save();
    } // the store's end waits for its last save
    EXPECT_EQ(StoredDiamonds(dir.path()), 2001);
    EXPECT_EQ(writer.handedOver(), 2001u);
    EXPECT_LT(writer.written(), writer.handedOver());
}

TEST(SavesOffTheFrame, AFailedBackgroundWriteIsSaidOnce) {
    if (!kThreadsAvailable) GTEST_SKIP() << "this build has no threads: saves are written at once";
    Engine engine;
    BackgroundStoreWriter writer;
    Store s("/nonexistent-folder-for-sure/settings.json", &writer);
    for (int i = 0; i < 20; ++i) {
        s.SetInt("Diamonds", i);
        s.Save();
    }
    EXPECT_FALSE(s.Flush());
    int errors = 0;
    for (const auto& l : engine.events.lines())
        errors += l.rfind("log error stored settings not saved", 0) == 0;
    EXPECT_EQ(errors, 1);
}

TEST(SavesOffTheFrame, WhatWasSavedIsOnDiskBeforeAReloadCompletesAndWhenTheGameEnds) {
    TempDir dir;
    HeldWriter writer;
    GameOptions options;
    options.contentDir = ShippedContent();
    options.saveDir = dir.path();
    options.storeWriter = &writer;
    auto app = std::make_unique<GameApp>(options);
    std::string error;
    ASSERT_TRUE(app->Start(error)) << error;
    Engine& e = app->engine();
    e.Step(1.0f / 60);
    UIManager::Instance()->SetDiamonds(7);
    EXPECT_EQ(StoredDiamonds(dir.path()), -1); // not written: the frame did not wait
    e.RequestReload();
    e.Step(1.0f / 60);
    EXPECT_EQ(StoredDiamonds(dir.path()), 7);
    UIManager::Instance()->SetDiamonds(5);
    e.Step(1.0f / 60);
    EXPECT_EQ(StoredDiamonds(dir.path()), 7);
    app.reset();
    EXPECT_EQ(StoredDiamonds(dir.path()), 12);
}

TEST(SavesOffTheFrame, ABackgroundSaveThatFailsIsShownOnceUntilOneSucceedsAgain) {
    if (!kThreadsAvailable) GTEST_SKIP() << "this build has no threads: saves are written at once";
    TempDir dir;
    const std::string file = dir.path() + "/settings.json";
    BackgroundStoreWriter writer;
    Engine engine;
    Store s(file, &writer);
    std::filesystem::create_directories(file + ".tmp/in-the-way"); // no temporary file can be made
    for (int i = 0; i < 3; ++i) {
        s.SetInt("Diamonds", i);
        s.Save();
        s.Flush();
        EXPECT_EQ(s.TakeNotice().empty(), i > 0) << i; // known once the write ends; once
    }
    std::filesystem::remove_all(file + ".tmp");
    s.SetInt("Diamonds", 7);
    s.Save();
    EXPECT_TRUE(s.Flush());
    EXPECT_EQ(s.TakeNotice(), "");
    EXPECT_EQ(StoredDiamonds(dir.path()), 7);
    std::filesystem::create_directories(file + ".tmp/in-the-way");
    s.Save();
    EXPECT_FALSE(s.Flush());
    EXPECT_NE(s.TakeNotice(), ""); // a new failure
    std::filesystem::remove_all(file + ".tmp");
}
