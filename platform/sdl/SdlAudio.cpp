// Sound on SDL2_mixer. The clips of <contentDir>/audio/*.json are synthesised on a worker thread
// at the mixer's rate; a clip asked for before it is ready is skipped, except a looping one,
// which starts as soon as it is ready (and the worker renders it next). Where no thread can be
// started, a clip is rendered when it is first asked for. Each engine channel has
// one mixer channel for Play, kept for its id (ids are reused, so these stay few);
// PlayOneShot takes a free channel from a shared pool, which grows rather than cut off an effect.
#include "platform/sdl/SdlPlatform.h"
#include "platform/synth/Synth.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

namespace sdl {
namespace {

constexpr int kOneShotChannels = 16;    // the pool's first size
constexpr int kMaxOneShotChannels = 64; // past this many effects at once, the oldest gives way
constexpr int kRate = 44100;

int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

class MixerAudio final : public AudioDevice {
public:
    ~MixerAudio() override {
        stop_ = true;
        if (worker_.joinable()) worker_.join();
        if (opened_) {
            Mix_HaltChannel(-1);
            for (auto& [name, chunk] : ready_) Mix_FreeChunk(chunk);
            Mix_CloseAudio();
        }
        if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open(const std::string& contentDir, std::string& error) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = std::string("cannot start audio: ") + SDL_GetError();
            return false;
        }
        started_ = true;
        // The mixer works at exactly this rate and format, in mono as the clips are (half the memory
        // of stereo clips); SDL converts to the device's own.
        if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 1, 1024, nullptr, 0) != 0) {
            error = std::string("cannot open an audio device: ") + Mix_GetError();
            return false;
        }
        opened_ = true;
        mixerChannels_ = Mix_AllocateChannels(kOneShotChannels + 16);
        for (int i = 0; i < kOneShotChannels; ++i) pool_.push_back(NewMixerChannel());
        owners_.assign(pool_.size(), -1);

        audioDir_ = std::filesystem::path(contentDir) / "audio";
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(audioDir_, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file() || it->path().extension() != ".json") continue;
            std::string name = it->path().lexically_relative(audioDir_).replace_extension().generic_string();
            clips_.insert(name);
        }
        queue_.assign(clips_.begin(), clips_.end());
        try {
            worker_ = std::thread([this] { RenderAll(); });
        } catch (const std::system_error&) {
            renderOnDemand_ = true; // no threads here (a browser build without them)
        }
        return true;
    }

    void Play(int channel, const std::string& clip, float volume, bool loop) override {
        std::lock_guard<std::mutex> lock(mutex_);
        ReportErrors();
        int mc = MainChannel(channel);
        pendingLoops_.erase(channel);
        Mix_HaltChannel(mc);
        Mix_Volume(mc, MixVolume(volume));
        volumes_[channel] = volume;
        Mix_Chunk* chunk = Ready(clip);
        if (chunk)
            Mix_PlayChannel(mc, chunk, loop ? -1 : 0);
        else if (loop && clips_.count(clip))
            pendingLoops_[channel] = clip;
    }

    void PlayOneShot(int channel, const std::string& clip, float volume) override {
        std::lock_guard<std::mutex> lock(mutex_);
        ReportErrors();
        Mix_Chunk* chunk = Ready(clip);
        if (!chunk) return;
        // A free pool channel; else a new one; only past the pool's limit the one started longest ago.
        size_t pick = pool_.size();
        for (size_t i = 0; i < pool_.size() && pick == pool_.size(); ++i) {
            size_t c = (nextOneShot_ + i) % pool_.size();
            if (!Mix_Playing(pool_[c])) pick = c;
        }
        if (pick == pool_.size()) {
            if (pool_.size() < static_cast<size_t>(kMaxOneShotChannels)) {
                pool_.push_back(NewMixerChannel());
                owners_.push_back(-1);
            } else {
                pick = nextOneShot_;
            }
        }
        nextOneShot_ = (pick + 1) % pool_.size();
        int mc = pool_[pick];
        Mix_HaltChannel(mc);
        owners_[pick] = channel;
        Mix_Volume(mc, MixVolume(volume));
        Mix_PlayChannel(mc, chunk, 0);
    }

    void StopClip(int channel) override {
        std::lock_guard<std::mutex> lock(mutex_);
        ReportErrors();
        pendingLoops_.erase(channel);
        if (auto it = mains_.find(channel); it != mains_.end()) Mix_HaltChannel(it->second);
    }

    void Stop(int channel) override {
        std::lock_guard<std::mutex> lock(mutex_);
        ReportErrors();
        StopLocked(channel);
    }

    void SetVolume(int channel, float volume) override {
        std::lock_guard<std::mutex> lock(mutex_);
        volumes_[channel] = volume;
        if (auto it = mains_.find(channel); it != mains_.end()) Mix_Volume(it->second, MixVolume(volume));
        for (size_t i = 0; i < pool_.size(); ++i)
            if (owners_[i] == channel) Mix_Volume(pool_[i], MixVolume(volume));
    }

    bool HasClip(const std::string& clip) const override { return clips_.count(clip) > 0; }

protected:
    void Release(int channel) override {
        std::lock_guard<std::mutex> lock(mutex_);
        StopLocked(channel);
        volumes_.erase(channel); // its mixer channel stays reserved for the next channel of this id
    }

private:
    // Under mutex_: stops the channel's clip and its one-shots.
    void StopLocked(int channel) {
        pendingLoops_.erase(channel);
        if (auto it = mains_.find(channel); it != mains_.end()) Mix_HaltChannel(it->second);
        for (size_t i = 0; i < pool_.size(); ++i)
            if (owners_[i] == channel) {
                Mix_HaltChannel(pool_[i]);
                owners_[i] = -1;
            }
    }

    // Under mutex_: one more mixer channel, for the pool or an engine channel.
    int NewMixerChannel() {
        int mc = usedMixerChannels_++;
        if (mc >= mixerChannels_) mixerChannels_ = Mix_AllocateChannels(mixerChannels_ * 2);
        return mc;
    }

    // Under mutex_: the chunk of a clip, or nullptr when it is not ready (then it is rendered next).
    Mix_Chunk* Ready(const std::string& clip) {
        if (auto it = ready_.find(clip); it != ready_.end()) return it->second;
        auto queued = std::find(queue_.begin(), queue_.end(), clip);
        if (queued == queue_.end()) return nullptr;
        queue_.erase(queued);
        if (!renderOnDemand_) {
            queue_.push_front(clip);
            return nullptr;
        }
        std::string error;
        Mix_Chunk* chunk = Render(clip, error);
        if (chunk)
            ready_[clip] = chunk;
        else
            Log::Error("audio clip " + clip + ": " + error);
        return chunk;
    }

    // Under mutex_: the mixer channel of an engine channel.
    int MainChannel(int channel) {
        if (auto it = mains_.find(channel); it != mains_.end()) return it->second;
        int mc = NewMixerChannel();
        mains_[channel] = mc;
        return mc;
    }

    // Under mutex_: problems of the worker go to the log on the main thread.
    void ReportErrors() {
        for (const std::string& e : errors_) Log::Error(e);
        errors_.clear();
    }

    void RenderAll() {
        while (!stop_) {
            std::string name;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (queue_.empty()) return;
                name = queue_.front();
                queue_.pop_front();
            }
            std::string error;
            Mix_Chunk* chunk = Render(name, error);
            std::lock_guard<std::mutex> lock(mutex_);
            if (!chunk) {
                errors_.push_back("audio clip " + name + ": " + error);
                continue;
            }
            ready_[name] = chunk;
            for (auto it = pendingLoops_.begin(); it != pendingLoops_.end();) {
                if (it->second != name) {
                    ++it;
                    continue;
                }
                int mc = MainChannel(it->first);
                Mix_Volume(mc, MixVolume(volumes_.count(it->first) ? volumes_[it->first] : 1.0f));
                Mix_PlayChannel(mc, chunk, -1);
                it = pendingLoops_.erase(it);
            }
        }
    }

    Mix_Chunk* Render(const std::string& name, std::string& error) const {
        std::ifstream in(audioDir_ / (name + ".json"), std::ios::binary);
        if (!in) {
            error = "cannot read the file";
            return nullptr;
        }
        std::ostringstream text;
        text << in.rdbuf();
        so::synth::Clip clip;
        if (!so::synth::RenderClip(text.str(), kRate, clip, error)) return nullptr;
        if (clip.sampleRate <= 0) clip.sampleRate = kRate;
        if (clip.sampleRate == kRate && !clip.samples.empty()) {
            // Already in the mixer's format but for the sample type: converted straight into the
            // chunk's buffer, which the chunk owns.
            size_t bytes = clip.samples.size() * sizeof(Sint16);
            auto* pcm = static_cast<Sint16*>(SDL_malloc(bytes));
            if (!pcm) return error = "out of memory", nullptr;
            for (size_t i = 0; i < clip.samples.size(); ++i) {
                float v = clip.samples[i];
                v = std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f); // what is not a number is silence
                pcm[i] = static_cast<Sint16>(std::lround(v * 32767.0f));
            }
            clip.samples = {};
            Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(pcm), static_cast<Uint32>(bytes));
            if (!chunk) {
                SDL_free(pcm);
                error = Mix_GetError();
                return nullptr;
            }
            chunk->allocated = 1; // Mix_FreeChunk frees the samples too
            return chunk;
        }
        std::vector<uint8_t> wav = so::synth::WavImage(clip); // the mixer converts it to its own format
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        if (!chunk) error = Mix_GetError();
        return chunk;
    }

    bool started_ = false, opened_ = false;
    bool renderOnDemand_ = false; // without a worker, a clip is rendered when first asked for
    int mixerChannels_ = 0;       // allocated in the mixer
    int usedMixerChannels_ = 0;   // given to the pool or to engine channels
    std::filesystem::path audioDir_;
    std::set<std::string> clips_; // fixed once the worker runs

    std::mutex mutex_; // guards everything below and every mixer call
    std::deque<std::string> queue_;
    std::map<std::string, Mix_Chunk*> ready_;
    std::map<int, int> mains_; // engine channel -> mixer channel
    std::map<int, float> volumes_;
    std::map<int, std::string> pendingLoops_; // engine channel -> clip to loop once ready
    std::vector<int> pool_;                   // the mixer channels of one-shots
    std::vector<int> owners_;                 // engine channel of each pool channel
    size_t nextOneShot_ = 0;
    std::vector<std::string> errors_;

    std::atomic<bool> stop_{false};
    std::thread worker_;
};

} // namespace

std::unique_ptr<AudioDevice> CreateAudio(const std::string& contentDir, std::string& error) {
    auto audio = std::make_unique<MixerAudio>();
    if (!audio->Open(contentDir, error)) return nullptr;
    return audio;
}

} // namespace sdl
