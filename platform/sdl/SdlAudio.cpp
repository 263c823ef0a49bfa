// Sound on SDL2_mixer. The clips of <contentDir>/audio/*.json are prepared on a worker thread at
// the mixer's rate: a one-shot clip is synthesised into a chunk, a piece of music (a clip that
// loops) is synthesised as it plays, a block at a time, through the mixer's music hook, so that it
// is never held whole. A clip asked for before it is ready is skipped, except a looping one, which
// starts as soon as it is ready (and the worker prepares it next). Where no thread can be started,
// a clip is prepared when it is first asked for. Each engine channel has one mixer channel for
// Play, kept for its id (ids are reused, so these stay few); PlayOneShot takes a free channel from
// a shared pool, which grows rather than cut off an effect.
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
            Mix_HookMusic(nullptr, nullptr);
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
        Mix_HookMusic(&MixerAudio::MusicHook, this);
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
        StopStreams(channel, false);
        Mix_Volume(mc, MixVolume(volume));
        volumes_[channel] = volume;
        Prepared clip_ = Ready(clip);
        if (clip_.chunk)
            Mix_PlayChannel(mc, clip_.chunk, loop ? -1 : 0);
        else if (clip_.stream)
            StartStream(channel, *clip_.stream, volume, loop, false);
        else if (loop && clips_.count(clip))
            pendingLoops_[channel] = clip;
    }

    void PlayOneShot(int channel, const std::string& clip, float volume) override {
        std::lock_guard<std::mutex> lock(mutex_);
        ReportErrors();
        Prepared prepared = Ready(clip);
        if (prepared.stream) StartStream(channel, *prepared.stream, volume, false, true);
        Mix_Chunk* chunk = prepared.chunk;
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
        StopStreams(channel, false);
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
        std::lock_guard<std::mutex> streams(streamMutex_);
        for (Streaming& s : streaming_)
            if (s.channel == channel) s.volume = MixVolume(volume);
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
        StopStreams(channel, true);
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

    // A clip ready to play: a chunk, or a piece of music to synthesise as it plays.
    struct Prepared {
        Mix_Chunk* chunk = nullptr;
        std::shared_ptr<const so::synth::StreamSource> stream;
    };

    // Under mutex_: a clip ready to play, or nothing when it is not ready (then it is prepared next).
    Prepared Ready(const std::string& clip) {
        if (auto it = ready_.find(clip); it != ready_.end()) return {it->second, nullptr};
        if (auto it = streams_.find(clip); it != streams_.end()) return {nullptr, it->second};
        auto queued = std::find(queue_.begin(), queue_.end(), clip);
        if (queued == queue_.end()) return {};
        queue_.erase(queued);
        if (!renderOnDemand_) {
            queue_.push_front(clip);
            return {};
        }
        std::string error;
        Prepared p = Prepare(clip, error);
        if (p.chunk)
            ready_[clip] = p.chunk;
        else if (p.stream)
            streams_[clip] = p.stream;
        else
            Log::Error("audio clip " + clip + ": " + error);
        return p;
    }

    // Under mutex_: plays a streamed clip on a channel (once, unless it loops).
    void StartStream(int channel, const so::synth::StreamSource& source, float volume, bool loop,
                     bool oneShot) {
        Streaming s{channel, source.Play(), MixVolume(volume), loop ? 0 : source.length(), oneShot};
        std::lock_guard<std::mutex> lock(streamMutex_);
        streaming_.push_back(std::move(s));
    }

    // Under mutex_: stops the channel's streamed clip, and its streamed one-shots too if asked.
    void StopStreams(int channel, bool oneShots) {
        std::vector<Streaming> stopped; // freed outside the lock the audio thread waits on
        {
            std::lock_guard<std::mutex> lock(streamMutex_);
            for (auto it = streaming_.begin(); it != streaming_.end();) {
                if (it->channel == channel && (oneShots || !it->oneShot)) {
                    stopped.push_back(std::move(*it));
                    it = streaming_.erase(it);
                } else {
                    ++it;
                }
            }
        }
    }

    // The mixer's music hook, on the audio thread: the streamed clips playing, mixed into the
    // block the mixer then adds its channels to.
    static void MusicHook(void* self, Uint8* stream, int bytes) {
        auto* audio = static_cast<MixerAudio*>(self);
        const size_t n = static_cast<size_t>(std::max(bytes, 0)) / sizeof(Sint16);
        auto* out = reinterpret_cast<Sint16*>(stream);
        std::lock_guard<std::mutex> lock(audio->streamMutex_);
        if (audio->streaming_.empty()) {
            std::fill(out, out + n, Sint16{0});
            return;
        }
        std::vector<float>& mix = audio->hookMix_;
        std::vector<float>& block = audio->hookBlock_;
        if (mix.size() < n) mix.resize(n), block.resize(n); // once: the device's block size is fixed
        std::fill(mix.begin(), mix.begin() + static_cast<std::ptrdiff_t>(n), 0.0f);
        for (auto it = audio->streaming_.begin(); it != audio->streaming_.end();) {
            Streaming& s = *it;
            size_t want = s.left > 0 ? std::min(n, s.left) : n;
            size_t got = s.stream->Read(block.data(), want);
            // The mixer scales a channel's samples by its volume out of MIX_MAX_VOLUME; so does this.
            const float gain = static_cast<float>(s.volume) / MIX_MAX_VOLUME;
            for (size_t i = 0; i < got; ++i) mix[i] += block[i] * gain;
            bool ended = got < want || (s.left > 0 && (s.left -= got) == 0);
            if (ended) {
                it = audio->streaming_.erase(it);
            } else {
                ++it;
            }
        }
        for (size_t i = 0; i < n; ++i) {
            const float v = std::isnan(mix[i]) ? 0.0f : std::clamp(mix[i], -1.0f, 1.0f);
            out[i] = static_cast<Sint16>(std::lround(v * 32767.0f));
        }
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
            Prepared p = Prepare(name, error);
            std::lock_guard<std::mutex> lock(mutex_);
            if (!p.chunk && !p.stream) {
                errors_.push_back("audio clip " + name + ": " + error);
                continue;
            }
            if (p.chunk) ready_[name] = p.chunk;
            if (p.stream) streams_[name] = p.stream;
            for (auto it = pendingLoops_.begin(); it != pendingLoops_.end();) {
                if (it->second != name) {
                    ++it;
                    continue;
                }
                const float volume = volumes_.count(it->first) ? volumes_[it->first] : 1.0f;
                if (p.stream) {
                    StartStream(it->first, *p.stream, volume, true, false);
                } else {
                    int mc = MainChannel(it->first);
                    Mix_Volume(mc, MixVolume(volume));
                    Mix_PlayChannel(mc, p.chunk, -1);
                }
                it = pendingLoops_.erase(it);
            }
        }
    }

    // A clip made ready to play: music (a clip that loops) to be synthesised as it plays, anything
    // else synthesised into a chunk in the mixer's own format, a block at a time.
    Prepared Prepare(const std::string& name, std::string& error) const {
        std::ifstream in(audioDir_ / (name + ".json"), std::ios::binary);
        if (!in) {
            error = "cannot read the file";
            return {};
        }
        std::ostringstream text;
        text << in.rdbuf();
        std::shared_ptr<const so::synth::StreamSource> source;
        if (!so::synth::OpenStream(text.str(), kRate, source, error)) return {};
        if (source->loop()) return {nullptr, source};
        const size_t samples = source->length();
        auto* pcm = static_cast<Sint16*>(SDL_malloc(samples * sizeof(Sint16)));
        if (!pcm) return error = "out of memory", Prepared{};
        std::unique_ptr<so::synth::Stream> stream = source->Play();
        float block[1024];
        for (size_t done = 0; done < samples;) {
            const size_t n = std::min(samples - done, sizeof block / sizeof block[0]);
            stream->Read(block, n);
            for (size_t i = 0; i < n; ++i) {
                const float v = std::isnan(block[i]) ? 0.0f : std::clamp(block[i], -1.0f, 1.0f);
                pcm[done + i] =
                    static_cast<Sint16>(std::lround(v * 32767.0f)); // what is not a number is silence
            }
            done += n;
        }
        Mix_Chunk* chunk =
            Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(pcm), static_cast<Uint32>(samples * sizeof(Sint16)));
        if (!chunk) {
            SDL_free(pcm);
            error = Mix_GetError();
            return {};
        }
        chunk->allocated = 1; // Mix_FreeChunk frees the samples too
        return {chunk, nullptr};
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
    std::map<std::string, std::shared_ptr<const so::synth::StreamSource>> streams_; // music, by clip
    std::map<int, int> mains_; // engine channel -> mixer channel
    std::map<int, float> volumes_;
    std::map<int, std::string> pendingLoops_; // engine channel -> clip to loop once ready
    std::vector<int> pool_;                   // the mixer channels of one-shots
    std::vector<int> owners_;                 // engine channel of each pool channel
    size_t nextOneShot_ = 0;
    std::vector<std::string> errors_;

    // A streamed clip playing on an engine channel.
    struct Streaming {
        int channel;
        std::unique_ptr<so::synth::Stream> stream;
        int volume;   // 0..MIX_MAX_VOLUME
        size_t left;  // samples to its end when it plays once; 0: it loops
        bool oneShot; // played over the channel's own clip
    };
    std::mutex streamMutex_; // guards what follows, which the audio thread's music hook reads; never
                             // held while calling the mixer (the hook runs under the mixer's lock)
    std::vector<Streaming> streaming_;
    std::vector<float> hookMix_, hookBlock_;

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
