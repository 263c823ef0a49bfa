// Sound on SDL2_mixer. The game's own mixer (platform/mix) synthesises the clips of
// <contentDir>/audio/*.json on a worker thread at the mixer's rate and mixes every channel with
// headroom; SDL_mixer's music hook hands that mix to the device, a block at a time, and SDL
// converts it to the device's own format. Where no thread can be started, a clip is prepared
// when it is first asked for.
#include "platform/mix/MixingDevice.h"
#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <system_error>
#include <thread>

namespace sdl {
namespace {

constexpr int kRate = 44100;

class MixerAudio final : public so::mix::MixingDevice {
public:
    explicit MixerAudio(const std::string& contentDir) : MixingDevice(contentDir, kRate) {}

    ~MixerAudio() override {
        Shutdown();
        if (worker_.joinable()) worker_.join();
        if (opened_) {
            Mix_HookMusic(nullptr, nullptr);
            Mix_CloseAudio();
        }
        if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open(std::string& error) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = std::string("cannot start audio: ") + SDL_GetError();
            return false;
        }
        started_ = true;
        // The mixer works at exactly this rate and format, in mono as the clips are; SDL converts
        // to the device's own.
        if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 1, 1024, nullptr, 0) != 0) {
            error = std::string("cannot open an audio device: ") + Mix_GetError();
            return false;
        }
        opened_ = true;
        Mix_HookMusic(&MixerAudio::MusicHook, this);
        try {
            worker_ = std::thread([this] {
                while (PrepareNext()) {
                }
            });
        } catch (const std::system_error&) {
            SetPrepareOnDemand(true); // no threads here (a browser build without them)
        }
        return true;
    }

private:
    // The mixer's music hook, on the audio thread: the whole mix, which SDL_mixer's own channels
    // (none of which play) leave as it is.
    static void MusicHook(void* self, Uint8* stream, int bytes) {
        const size_t n = static_cast<size_t>(bytes > 0 ? bytes : 0) / sizeof(Sint16);
        static_cast<MixerAudio*>(self)->Render(reinterpret_cast<int16_t*>(stream), n);
    }

    bool started_ = false, opened_ = false;
    std::thread worker_;
};

} // namespace

std::unique_ptr<AudioDevice> CreateAudio(const std::string& contentDir, std::string& error) {
    auto audio = std::make_unique<MixerAudio>(contentDir);
    if (!audio->Open(error)) return nullptr;
    return audio;
}

} // namespace sdl
