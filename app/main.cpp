// Start-up: the game in a window, or the headless runner driving a script.
//
//   shortorder [--save-dir DIR] [--content DIR] [--seed N] [--screen WxH]
//   shortorder --headless --script FILE|- [same options]
//   shortorder --script FILE                (the script runs in the window, drawing every frame)
//   shortorder --help | --version
//   --autoplay [--reaction SECONDS]          the autoplay bot plays every level that is started

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/ContentLocation.h"
#include "app/GameApp.h"
#include "app/GameHooks.h"
#include "app/Links.h"
#include "app/Runner.h"
#include "app/Timings.h"
#include "app/WindowLoop.h"
#include "app/WindowMemory.h"
#include "platform/BackgroundStoreWriter.h"
#include "platform/FileReader.h"
#include "platform/SaveFolderLock.h"
#include "platform/SimulatedAds.h"
#include "platform/StopSignals.h"
#include "platform/Texts.h"
#include "platform/Threads.h"
#include "platform/headless/ScriptedAds.h"
#include "platform/headless/TempDir.h"
#include "platform/sdl/SdlPlatform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace {
int Usage(const std::string& problem) {
    std::fprintf(stderr, "shortorder: %s\nTry 'shortorder --help' for more information.\n", problem.c_str());
    return 2;
}

// The game or the runner, from the command line to the end of play; everything it made is gone
// (saves on disk, the temporary save folder removed) when it returns.
int Play(int argc, char** argv) {
    CommandLine a;
    std::string problem;
    CommandLineAction action = ParseCommandLine(argc, argv, a, problem);
    if (action == CommandLineAction::Error) return Usage(problem);
    if (action == CommandLineAction::Version) return std::fputs(VersionText().c_str(), stdout), 0;
    if (a.languageGiven && !LanguageAvailable(a.language))
        std::fprintf(stderr,
                     "shortorder: the game's texts are not written in '%s': they are shown in English\n",
                     a.language.c_str());
    // The catalogs lie beside the executable as the content does. --help speaks the language asked
    // for, else the player's.
    texts::SetLocaleDir(FindLocale(sdl::ExecutableDir(), SHORTORDER_LOCALE_FROM_BIN));
    const int systemLanguage = sdl::PreferredLanguage();
    Timings timings(a.timings);
    struct ReportAtExit {
        Timings& t;
        ~ReportAtExit() { t.Report(stderr); }
    } reportAtExit{timings};
    // The shipped content lies beside the executable: installed, in a build folder or its source tree.
    std::string contentError;
    std::string shipped = FindContent(sdl::ExecutableDir(), SHORTORDER_CONTENT_FROM_BIN, contentError);
    if (action == CommandLineAction::Help) {
        std::string ignored; // English when the catalog cannot be read
        texts::UseLanguage(
            a.languageGiven ? std::max(0, texts::LanguageIndexFor(a.language)) : systemLanguage, ignored);
        return std::fputs(HelpText(shipped).c_str(), stdout), 0;
    }
    if (a.contentDir.empty()) {
        if (shipped.empty()) {
            std::fprintf(stderr, "shortorder: %s\n", contentError.c_str());
            return 1;
        }
        a.contentDir = shipped;
    }

    std::unique_ptr<TempDir> temp;
    if (!a.saveDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(a.saveDir, ec); // a new folder is fine
    }
    if (a.saveDir.empty()) {
        if (!a.script.empty()) {
            temp = std::make_unique<TempDir>(); // scripted runs never share stored settings
            a.saveDir = temp->path();
        } else {
            a.saveDir = sdl::UserDataDir();
        }
    }

    // One copy of the game saves into a folder at a time: a second one plays on without saving and
    // says so once (in the game and on standard error). Held until the very end.
    SaveFolderLock saveFolder(a.saveDir);

    // Saves are written and flushed on a thread of their own; it outlives the app, which waits for
    // the last of them when it ends. Without threads the store writes at once.
    std::unique_ptr<BackgroundStoreWriter> saves;
    if (kThreadsAvailable) saves = std::make_unique<BackgroundStoreWriter>();
    GameOptions options;
    options.storeWriter = saves.get();
    if (saveFolder.inUseElsewhere()) options.saveFolderUse = SaveFolderUse::InUseElsewhere;
    options.contentDir = a.contentDir;
    options.saveDir = a.saveDir;
    options.seeded = a.seeded;
    options.seed = a.seed;
    options.screenWidth = static_cast<float>(a.width);
    options.screenHeight = static_cast<float>(a.height);
    options.echoLog = !a.headless && a.script.empty();
    // A script's texts are English unless it asks (or its stored settings choose) otherwise.
    options.language = a.languageGiven ? a.language : std::string();
    options.defaultLanguage = a.script.empty() ? systemLanguage : 0;
    options.recordEvents = !options.echoLog; // the window's own loop reads no event lines
    std::unique_ptr<AudioDevice> audio;      // outlives the game, whose channels hand theirs back at the end
    GameApp app(options);

    std::unique_ptr<sdl::Window> window;
    std::string error;
    if (!a.headless) {
        window = sdl::Window::Open(a.contentDir, a.width, a.height, "Short Order", error);
        if (!window) {
            std::fprintf(stderr, "shortorder: cannot open the window: %s\n", error.c_str());
            return 1;
        }
        timings.Mark("window");
        // Without a sound device the game plays silently; it says why, once.
        std::string audioError;
        audio = sdl::CreateAudio(a.contentDir, audioError);
        if (!audio) std::fprintf(stderr, "shortorder: playing without sound: %s\n", audioError.c_str());
        app.audio = [&audio] { return audio.get(); };
        app.openUrl = [&window, content = a.contentDir](const std::string& url) {
            window->OpenURL(links::ForDesktop(url, content));
        };
        app.display = window.get();
        if (a.script.empty()) app.makeAds = [] { return std::make_unique<SimulatedAds>(); };
    }
    if (!app.Start(error)) {
        std::fprintf(stderr, "shortorder: %s\n", error.c_str());
        return 1;
    }
    timings.Mark("game started");

    std::unique_ptr<Autoplay> bot;
    if (a.autoplay) bot = std::make_unique<Autoplay>(a.reaction, MakePlayStyle(a.style, a.seed));

    // The window comes back where the player left it, unless --screen asks for a size or a script
    // drives the game.
    WindowPlace place;
    bool playing = window && a.script.empty();
    if (window)
        window->Show(playing && !a.screenGiven && RecallWindowPlace(*app.engine().store, place) ? &place
                                                                                                : nullptr);

    if (!a.script.empty()) {
        // A script file is read whole by the bounded reader (a folder, a FIFO or a device is no
        // script); standard input is read line by line as it comes.
        std::istringstream file;
        std::istream* in = &std::cin;
        if (a.script != "-") {
            std::string text, why;
            if (!files::ReadRegular(a.script, files::kMaxScriptBytes, text, why))
                return Usage("cannot read the script " + a.script + ": " + why);
            file.str(std::move(text));
            in = &file;
        }
        ScriptRunner runner(app, std::cout);
        InstallGameHooks(runner, app);
        runner.adsCommand = [&app](const std::string& command, std::string& err) {
            auto* scripted = dynamic_cast<ScriptedAds*>(app.engine().ads);
            if (!scripted) return err = "the advertising service does not take commands in this build", false;
            return scripted->Command(command, err);
        };
        runner.stopReason = [] {
            int signal = stop_signals::Received();
            return signal ? std::string("stopped by ") + stop_signals::Name(signal) : std::string();
        };
        runner.screenshot = [&app, &a](const std::string& path, std::string& err) {
            return sdl::SaveScreenshot(app.engine(), a.contentDir, path, err);
        };
        Timings::Clock::time_point stepStart;
        if (a.timings) runner.beforeFrame = [&] { stepStart = Timings::Clock::now(); };
        if (!window && a.timings)
            runner.afterFrame = [&] {
                timings.Frame(std::chrono::duration<double>(Timings::Clock::now() - stepStart).count(), 0, 0);
            };
        if (window) {
            runner.afterFrame = [&] {
                double step = std::chrono::duration<double>(Timings::Clock::now() - stepStart).count();
                WindowEvents ignore;
                window->PumpEvents(app.engine(), ignore);
                window->Draw(app.engine());
                timings.Frame(step, window->lastPaintSeconds(), window->lastPresentSeconds());
                timings.MarkFrameDrawn(window->lastFrameComplete());
            };
        }
        if (bot)
            runner.afterFrame = [&bot, &app, drawn = runner.afterFrame] {
                bot->AfterFrame(app.engine());
                if (drawn) drawn();
            };
        return runner.Run(*in);
    }

    // The window's main loop: one engine step per displayed frame.
    WindowLoop loop(app, *window, &timings);
    if (bot) loop.afterStep = [&] { bot->AfterFrame(app.engine()); };
    while (loop.Step()) {
    }
    if (playing) RememberWindowPlace(*app.engine().store, window->Place());
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    stop_signals::Install();
    int code = Play(argc, argv);
    std::fflush(nullptr);
    stop_signals::EndByReceivedSignal(); // after the game ended as if its window was closed
    return code;
}
