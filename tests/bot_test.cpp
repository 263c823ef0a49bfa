// A seeded bot taps all over the screen through every menu and into play: the game must never
// crash, trip the sanitizers or fail a runner command, and it must really get into the kitchen.
#include "ShippedGame.h"
#include "app/GameHooks.h"
#include "app/Runner.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(Bot, RandomTapsThroughMenusAndPlayNeverBreakTheGame) {
    for (uint64_t seed : {1u, 2u}) {
        Random rng(seed);
        std::ostringstream script;
        script << "wait 3.1\n";
        for (int i = 0; i < 1500; ++i) {
            int r = rng.Range(0, 100);
            if (r < 85)
                script << "tap-at " << rng.Range(0, 1280) << " " << rng.Range(0, 720) << "\n";
            else if (r < 90)
                script << "call UIManager.OnBtnBackClick\n";
            else
                script << "wait " << (rng.Range(0, 2) ? "0.3" : "1.5") << "\n";
            if (i % 200 == 0) script << "set GlobalInfo.g_Diamonds 500\n";
        }
        script << "events\n";

        TempDir temp;
        GameApp app(SeededShippedGame(temp, seed));
        std::string error;
        ASSERT_TRUE(app.Start(error)) << error;
        std::ostringstream out;
        ScriptRunner runner(app, out);
        InstallGameHooks(runner, app);
        std::istringstream in(script.str());
        EXPECT_EQ(runner.Run(in), 0) << out.str().substr(0, 2000);
        EXPECT_NE(out.str().find("log info Sprite Clicked"), std::string::npos)
            << "the bot never reached the kitchen";
        EXPECT_EQ(out.str().find("log error"), std::string::npos) << out.str().substr(0, 2000);
    }
}
