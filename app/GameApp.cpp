#include "app/GameApp.h"

#include "save/GlobalInfo.h"

GameApp::GameApp(GameOptions options) : options_(std::move(options)) { RegisterGameComponents(registry_); }

GameApp::~GameApp() = default;

bool GameApp::Start(std::string& error) {
    if (!contentRead_) {
        if (!content_.Read(options_.contentDir, error)) return false;
        contentRead_ = true;
    }
    return Boot(error);
}

bool GameApp::Restart(std::string& error) {
    engine_.reset();
    return Boot(error);
}

bool GameApp::Boot(std::string& error) {
    ResetProcessWideValues();
    engine_ = std::make_unique<Engine>();
    Engine& e = *engine_;
    e.store = std::make_unique<Store>(options_.saveDir.empty() ? std::string() : options_.saveDir + "/settings.json");
    if (options_.seeded) e.random.Seed(options_.seed);
    e.screenWidth = options_.screenWidth;
    e.screenHeight = options_.screenHeight;
    e.audio = audio ? audio() : nullptr;
    e.openUrl = openUrl;
    return e.LoadFirstScene(
        [this](Scene& scene, std::string& err) { return content_.Build(scene, registry_, err); }, error);
}

void ResetProcessWideValues() { GlobalInfo::ResetToInitial(); }
