// Runs a runner script on the shipped game, for the suites that check the runner's contract.
#pragma once

#include "TestSupport.h"
#include "app/GameApp.h"
#include "app/Runner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

struct RunResult {
    int code;
    std::string out;
};

// The script's exit code and output; a fresh save folder unless saveDir is given.
inline RunResult RunScript(const std::string& script, const std::string& saveDir = "", float screenW = 1280,
                           float screenH = 720) {
    TempDir temp;
    GameOptions options;
    options.screenWidth = screenW, options.screenHeight = screenH;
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
