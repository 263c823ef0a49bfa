// The application: the engine, the game's content and components, and the services a binding
// provides. It starts the game (a fresh run of the application) and can start it again on the
// same stored settings.
#pragma once

#include "platform/Ads.h"
#include "platform/Calendar.h"
#include "platform/ContentLoader.h"
#include "platform/Display.h"
#include "platform/Engine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct GameOptions {
    std::string contentDir;
    std::string saveDir; // the stored settings live in saveDir/settings.json
    bool seeded = false;
    uint64_t seed = 0;
    float screenWidth = 1280, screenHeight = 720;
    bool recordEvents = true;           // false: nobody reads the event lines (the window's own loop)
    bool echoLog = false;               // log lines go to standard error as well, from the very first one
    StoreWriter* storeWriter = nullptr; // the binding's writer of saves (outlives the app); none: at once
    SaveFolderUse saveFolderUse = SaveFolderUse::Own; // InUseElsewhere: another copy runs on it, no saves
    std::string language;    // the language asked for (a tag); "" for the stored choice, else the default
    int defaultLanguage = 0; // without a stored choice: an index in texts::Languages()
};

class GameApp {
public:
    explicit GameApp(GameOptions options);
    ~GameApp();

    // Reads the content and starts the application; false with a message on bad content.
    bool Start(std::string& error);
    // Ends the application and starts it again: process-wide values start afresh and stored
    // settings come back from the file, so writes that were never saved are lost.
    bool Restart(std::string& error);
    // Repeats the start-up load of the stored settings on the scene as it stands, for values
    // written into the store held in memory before the first frame: the game then starts from them
    // exactly as if the settings file had held them.
    void ReadStartupSettingsAgain();

    Engine& engine() { return *engine_; }
    const GameOptions& options() const { return options_; }
    const ComponentRegistry& registry() const { return registry_; }

    // Set by the binding before Start: the audio device and where links open.
    std::function<AudioDevice*()> audio;
    std::function<void(const std::string&)> openUrl;
    // Makes the advertising service of each run; without it the runner's scripted service is used.
    std::function<std::unique_ptr<AdsService>()> makeAds;
    // The window's display mode; without it a display that only remembers the mode (the same one
    // across restarts, as a window would be).
    DisplayService* display = nullptr;
    // The player's calendar (daily things); without it the system's.
    const Calendar* calendar = nullptr;

private:
    bool Boot(std::string& error);
    // Uses the language the options and the stored settings choose.
    void ChooseLanguage();
    GameOptions options_;
    ComponentRegistry registry_;
    SceneContent content_;
    bool contentRead_ = false;
    std::unique_ptr<AdsService> ads_;
    RememberedDisplay rememberedDisplay_;
    std::unique_ptr<Engine> engine_;
};

// Every component class the content may name.
void RegisterGameComponents(ComponentRegistry& registry);
// Process-wide values back to their initial state (application start).
void ResetProcessWideValues();
