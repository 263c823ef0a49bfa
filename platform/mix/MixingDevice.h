// An audio device that synthesises the clips of <contentDir>/audio/*.json at one rate and mixes
// every channel itself, with headroom (see Mixer); a platform binding only has to hand Render's
// samples to its sound output. A one-shot clip is synthesised whole, a piece of music (a clip that
// loops) as it plays. Clips are prepared by PrepareNext, which a worker thread calls until it
// returns false; a clip asked for before it is ready is skipped, except a looping one, which
// starts once it is ready. Without a worker (SetPrepareOnDemand), a clip is prepared when first
// asked for. Thread-safe: the engine's calls, Render and PrepareNext may come from three threads.
#pragma once

#include "platform/Audio.h"
#include "platform/mix/Mixer.h"

#include <atomic>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace so::mix {

class MixingDevice : public AudioDevice {
public:
    MixingDevice(const std::string& contentDir, int sampleRate);

    void Play(int channel, const std::string& clip, float volume, bool loop) override;
    void PlayOneShot(int channel, const std::string& clip, float volume) override;
    void StopClip(int channel) override;
    void Stop(int channel) override;
    void SetVolume(int channel, float volume) override;
    bool HasClip(const std::string& clip) const override { return clips_.count(clip) > 0; }

    // The next count samples of the mix (the sound output's callback).
    void Render(int16_t* out, size_t count);
    // Prepares the next clip waiting; false when none is left or Shutdown was called.
    bool PrepareNext();
    // Clips are prepared when first asked for (where no worker can run).
    void SetPrepareOnDemand(bool onDemand);
    bool PrepareWhileIdle() override;
    // Makes PrepareNext return at once from now on (before its worker is joined).
    void Shutdown() { stop_ = true; }
    int sampleRate() const { return rate_; }
    // Sounds playing now (a channel's own clip or a one-shot); those at this volume.
    size_t sounding();
    size_t sounding(float volume);
    // The largest magnitude Render has given so far, out of 32767.
    int peak() const { return peak_.load(); }

protected:
    void Release(int channel) override;

private:
    // A clip ready to play: samples, or a piece of music to synthesise as it plays.
    struct Prepared {
        std::shared_ptr<const Pcm> pcm;
        std::shared_ptr<const synth::StreamSource> stream;
        explicit operator bool() const { return pcm || stream; }
    };
    // Under mutex_: the clip if ready; else nothing, and it is prepared next (or now, on demand).
    Prepared Ready(const std::string& clip);
    // Under mutex_: plays a ready clip on the mixer.
    void Start(int channel, const Prepared& p, float volume, bool loop, bool oneShot);
    // Synthesises a clip (no lock held).
    Prepared Prepare(const std::string& clip, std::string& error) const;
    void ReportErrors();

    const int rate_;
    std::filesystem::path audioDir_;
    std::set<std::string> clips_; // fixed after construction

    std::mutex mutex_; // guards everything below
    Mixer mixer_;
    std::deque<std::string> queue_;
    std::map<std::string, Prepared> ready_;
    std::map<int, float> volumes_;
    std::map<int, std::string> pendingLoops_; // engine channel -> clip to loop once ready
    std::vector<std::string> errors_;
    bool onDemand_ = false;
    std::atomic<int> peak_{0};
    std::atomic<bool> stop_{false};
};

} // namespace so::mix
