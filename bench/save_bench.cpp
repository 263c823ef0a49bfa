// A frame of a slider drag on the shipped game: the slider's value changes, which saves the
// stored settings, and the frame runs. With the saves written at once, the frame waits for the
// disk (a write and two flushes); with the desktop binding's background writer it does not.
#include "app/GameApp.h"
#include "audio/SoundsManager.h"
#include "platform/BackgroundStoreWriter.h"
#include "platform/headless/TempDir.h"
#include "screens/UIManager.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {
void BM_SliderDragFrame(benchmark::State& state) {
    const bool background = state.range(0) == 1;
    TempDir dir;
    std::unique_ptr<BackgroundStoreWriter> writer;
    if (background) writer = std::make_unique<BackgroundStoreWriter>();
    GameOptions options;
    options.contentDir = SHORTORDER_SOURCE_DIR "/content";
    options.saveDir = dir.path();
    options.storeWriter = writer.get();
    auto app = std::make_unique<GameApp>(options);
    std::string error;
    if (!app->Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Engine& engine = app->engine();
    for (int i = 0; i < 200; ++i) engine.Step(1.0f / 60); // past the loading screen
    UIManager* ui = UIManager::Instance();
    SoundsManager* sounds = SoundsManager::Instance();
    if (!ui || !sounds || !ui->m_SldrMusic || !ui->m_SldrMusic->slider) {
        state.SkipWithError("no music slider");
        return;
    }
    float value = 0;
    for (auto _ : state) {
        value = value >= 1 ? 0 : value + 0.01f;
        ui->m_SldrMusic->slider->value = value; // what a pointer motion over the slider sets
        sounds->OnslidrChangeMusicSoundVolume(0);
        engine.Step(1.0f / 60);
    }
    app.reset(); // waits for the last save
    if (writer) {
        state.counters["saves"] = static_cast<double>(writer->handedOver());
        state.counters["files_written"] = static_cast<double>(writer->written());
    }
}
BENCHMARK(BM_SliderDragFrame)->ArgName("background")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
} // namespace
