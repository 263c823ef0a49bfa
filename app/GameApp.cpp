/*
 * Runs the game as one Engine at a time, which Boot creates and equips for both Start and Restart.
 * The content is read once and built into a new scene on each boot. Services are attached before
 * the first scene loads, so its components can find them.
 */
#include "app/GameApp.h"

#include "ads/MyAdsManager.h"
#include "platform/Catalog.h"
#include "platform/SceneTexts.h"
#include "platform/Texts.h"
#include "platform/headless/ScriptedAds.h"
#include "save/GlobalInfo.h"
#include "save/PlayerPrefsManager.h"
#include "screens/FocusManager.h"
#include "screens/LanguageSettings.h"

GameApp::GameApp(GameOptions options) : options_(std::move(options)) { RegisterGameComponents(registry_); }

bool GameApp::Start(std::string& error) {
    // A Start repeated after a failed boot does not read the content again.
    if (!contentRead_) {
        if (!content_.Read(options_.contentDir, error)) return false;
        contentRead_ = true;
    }
    return Boot(error);
}

bool GameApp::Restart(std::string& error) {
    // The engine holds a plain pointer to the ads service, so it goes first. Both are gone before
    // Boot resets the process-wide values.
    engine_.reset();
    ads_.reset();
    return Boot(error);
}

void GameApp::ReadStartupSettingsAgain() {
    if (!engine_) return;
    if (auto* prefs = engine_->scene().FindComponent<PlayerPrefsManager>()) prefs->InitValue();
    // The store may now hold another language choice, so it is made again.
    ChooseLanguage();
}

void GameApp::ChooseLanguage() {
    language_settings::Use(
        language_settings::Choose(options_.language, *engine_->store, options_.defaultLanguage));
}

GameApp::~GameApp() {
    engine_.reset(); // the scene lets go of its videos before the service goes
    ads_.reset();
    texts::UseCatalog(0, Catalog()); // the language chosen was this application's
}

bool GameApp::Boot(std::string& error) {
    // Statics outlive an engine; without this a restart would begin with the last run's values.
    ResetProcessWideValues();
    engine_ = std::make_unique<Engine>();
    Engine& e = *engine_;
    e.events.recording = options_.recordEvents;
    e.events.echoToStderr = options_.echoLog; // before the store is read: its problems are logged
    e.store = std::make_unique<Store>(options_.saveDir.empty() ? std::string()
                                                               : options_.saveDir + "/settings.json",
                                      options_.storeWriter, options_.saveFolderUse);
    if (options_.seeded) e.random.Seed(options_.seed);
    e.screenWidth = options_.screenWidth;
    e.screenHeight = options_.screenHeight;
    e.audio = audio ? audio() : nullptr;
    e.openUrl = openUrl;
    ads_ = makeAds ? makeAds() : std::make_unique<ScriptedAds>();
    e.ads = ads_.get();
    e.display = display ? display : &rememberedDisplay_;
    e.calendar = calendar;
    // Keys and pad buttons move the focus and tap through it.
    e.onButtonPress = [](const ButtonPress& press) {
        if (FocusManager* focus = FocusManager::Instance()) focus->OnPress(press);
    };
    // Needs the store for the saved choice, and must come before the scene is built, because
    // TranslateAuthored runs on its texts there.
    ChooseLanguage();
    return e.LoadFirstScene(
        [this](Scene& scene, std::string& err) {
            if (!content_.Build(scene, registry_, err, SceneContent::Scope::WholeGame)) return false;
            scene_texts::TranslateAuthored(scene);
            return true;
        },
        error);
}

void ResetProcessWideValues() {
    GlobalInfo::ResetToInitial();
    MyAdsManager::instance = nullptr;
}
