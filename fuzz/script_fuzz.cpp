// Fuzzes the runner's script reading: tokenising any line, the strict number reader on every
// token, and the path reader (get and dump) against the shipped game.
#include "app/GameApp.h"
#include "app/Paths.h"
#include "app/Runner.h"
#include "platform/Numbers.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {
// Built on the first call and kept for the whole process, so the cost of starting the game is paid
// once and later inputs read the same instance.
GameApp& Game() {
    static std::unique_ptr<GameApp> app = [] {
        GameOptions options;
        options.contentDir = SHORTORDER_CONTENT_DIR;
        auto a = std::make_unique<GameApp>(options);
        std::string error;
        if (!a->Start(error)) std::abort();
        // Ten frames, about a sixth of a second of play, run before any path is read.
        for (int i = 0; i < 10; ++i) a->engine().Step(1.0f / 60);
        return a;
    }();
    return *app;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    // With `<=`, empty text and the piece after a final newline are tried as lines too: "a\n" has
    // size 2, so the second pass starts at 2, reads an empty line and moves start to 3, which ends
    // the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        std::vector<std::string> tokens;
        std::string error;
        if (!TokenizeScriptLine(line, tokens, error)) {
            // Refusing a line is fine, but refusing it without a message is a failure.
            if (error.empty()) std::abort();
            continue;
        }
        for (const std::string& t : tokens) {
            int32_t i;
            uint64_t u;
            double d;
            float f;
            numbers::ParseInt32(t, i);
            numbers::ParseUnsigned(t, u);
            // A parser may reject a token, yet one it accepts must be finite.
            if (numbers::ParseDouble(t, d) && !std::isfinite(d)) std::abort();
            if (numbers::ParseFloat(t, f) && !std::isfinite(f)) std::abort();
        }
        if (tokens.size() == 2 && (tokens[0] == "get" || tokens[0] == "dump")) {
            Engine& e = Game().engine();
            PathValue v;
            if (tokens[0] == "get" && GetPath(e, tokens[1], v, error)) FormatValue(v);
            nlohmann::json j;
            // The replace handler substitutes invalid UTF-8 where the default would throw, and an
            // uncaught exception would end the run.
            if (tokens[0] == "dump" && DumpPath(e, tokens[1], j, error))
                j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
        }
    }
    return 0;
}
