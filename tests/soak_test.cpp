// Soak: the game played into a level and reloaded over and over (retry, back to the menus) keeps
// its memory: resident memory at the end is within 2 % of what it was after the first level, and
// the sanitizer builds' leak check sees nothing left behind. The sanitizer builds run fewer
// reloads (their allocator keeps freed memory aside, so they check leaks, not resident size).
#include "TestSupport.h"
#include "app/GameApp.h"
#include "screens/UIManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

// WebAssembly's memory only grows, and Node's resident size is the whole engine's: that build checks
// that the rounds run, not the resident size.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(__EMSCRIPTEN__)
#define SO_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define SO_SANITIZED 1
#endif
#endif

namespace {
long ResidentKiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// One round: from the menus into the first donut level, five seconds of play, then a reload
// (retry on even rounds, home on odd ones) and the loading screen.
void Round(Engine& e, int round) {
    for (int i = 0; i < 190; ++i) e.Step(1.0f / 60); // the loading screen
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    ui->SelectRestaurant(static_cast<int>(EnumRestaurantNames::DONUT));
    for (int i = 0; i < 30; ++i) e.Step(1.0f / 60);
    ui->SelectLevel(0);
    for (int i = 0; i < 30; ++i) e.Step(1.0f / 60);
    ui->SelectDialogueBoxLevelStart(static_cast<int>(EnumDialogueBoxes::NONE)); // past the level's target
    ASSERT_EQ(ui->m_SelectedMenu, EnumMenus::GamePlay) << "round " << round;
    for (int i = 0; i < 300; ++i) e.Step(1.0f / 60); // five seconds: the first customer comes
    if (round % 2 == 0)
        ui->OnBtnRetry();
    else
        ui->BtnHomeClick();
    e.Step(1.0f / 60);
}
} // namespace

TEST(Soak, AThousandReloadsKeepTheirMemory) {
#ifdef SO_SANITIZED
    const int rounds = 60;
#else
    const int rounds = 1000;
#endif
    TempDir dir;
    GameOptions options;
    options.contentDir = ShippedContent();
    options.saveDir = dir.path();
    WriteFile(dir.path() + "/settings.json", R"({"format": 1, "ints": {"DONUT1TutorialShown": 1}})");
    GameApp app(options);
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    Engine& e = app.engine();
    Round(e, 0);
    Round(e, 1);
    const long afterFirst = ResidentKiB();
    uint64_t reloads = 0;
    for (int r = 2; r < rounds; ++r) {
        Round(e, r);
        e.events.Clear();
        ++reloads;
    }
    const long atEnd = ResidentKiB();
    std::printf(
        "soak: %d rounds, resident memory %ld KiB after the first level, %ld KiB at the end (%+.2f %%)\n",
        rounds, afterFirst, atEnd,
        100.0 * static_cast<double>(atEnd - afterFirst) / static_cast<double>(afterFirst));
#ifndef SO_SANITIZED
    EXPECT_LE(atEnd, afterFirst + afterFirst / 50);
#endif
    EXPECT_GT(reloads, 0u);
}
