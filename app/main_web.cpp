// Start-up in the browser: the game on the page's canvas, its content preloaded into the page's
// file system, its stored settings kept in the browser's storage, one frame per animation frame.

#include "app/GameApp.h"
#include "app/Runner.h"
#include "app/WindowLoop.h"
#include "platform/SimulatedAds.h"
#include "platform/Texts.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/web/PageStoreWriter.h"
#include "platform/web/WebPage.h"

#include <cstdio>
#include <memory>
#include <sstream>

namespace {
// A page's question may only read: the lines a runner script uses to look, never to act.
std::string Answer(GameApp& app, const std::string& question) {
    std::istringstream lines(question);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> tokens;
        std::string error;
        if (!TokenizeScriptLine(line, tokens, error)) return "error: " + error;
        if (!tokens.empty() && tokens[0] != "get" && tokens[0] != "locate" && tokens[0] != "expect" &&
            tokens[0] != "dump")
            return "error: only get, locate, expect and dump may be asked";
    }
    std::istringstream in(question);
    std::ostringstream out;
    ScriptRunner runner(app, out);
    runner.Run(in);
    return out.str();
}

// Everything lives on the heap: the browser's main loop outlives main's stack.
struct Game {
    web::PageStoreWriter saves; // outlives the store, which flushes when it goes
    std::unique_ptr<sdl::Window> window;
    std::unique_ptr<AudioDevice> audio;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<WindowLoop> loop;
    bool shown = false;
    std::string announced; // the notice last told to screen readers
};

// The engine's notice line (a save that failed, a damaged file) is told to screen readers too.
void AnnounceNotice(Game& game) {
    const std::string* notice = game.app->engine().notice();
    if (!notice) {
        game.announced.clear();
        return;
    }
    if (*notice == game.announced) return;
    game.announced = *notice;
    web::Announce(*notice);
}
} // namespace

int main() {
    const char* content = "/content";
    auto* game = new Game;
    GameOptions options;
    options.contentDir = content;
    options.saveDir = web::SaveDir();
    options.storeWriter = &game->saves;
    // The catalogs are packed beside the content; without a stored choice the page's language
    // (the browser's navigator.languages) is the player's.
    texts::SetLocaleDir("/locale");
    texts::OnLanguageUsed(
        [](int index) { web::TellLanguage(texts::Languages()[static_cast<size_t>(index)].code); });
    options.defaultLanguage = sdl::PreferredLanguage();
    std::string error;
    game->window = sdl::Window::Open(content, 1280, 720, "Short Order", error);
    if (!game->window) {
        std::fprintf(stderr, "shortorder: cannot open the canvas: %s\n", error.c_str());
        return 1;
    }
    std::string audioError; // without sound the game plays silently and says why, once
    game->audio = sdl::CreateAudio(content, audioError);
    if (!game->audio) std::fprintf(stderr, "shortorder: playing without sound: %s\n", audioError.c_str());
    game->app = std::make_unique<GameApp>(options);
    GameApp& app = *game->app;
    app.audio = [game] { return game->audio.get(); };
    app.openUrl = [game](const std::string& url) { game->window->OpenURL(url); };
    app.makeAds = [] { return std::make_unique<SimulatedAds>(); };
    if (!app.Start(error)) {
        std::fprintf(stderr, "shortorder: %s\n", error.c_str());
        return 1;
    }
    game->loop = std::make_unique<WindowLoop>(app, *game->window);
    web::OnBack([game] { game->loop->Back(); });
    web::OnCovered([game] { game->loop->FocusLost(); });
    web::OnQuery([game](const std::string& question) { return Answer(*game->app, question); });
    web::RunMainLoop([game] {
        bool going = game->loop->Step();
        if (!game->shown) web::PageReady(), game->shown = true;
        AnnounceNotice(*game);
        return going;
    });
}
