// The sum of everything that sounds: each engine channel's own clip and the one-shots over it,
// mixed in floating point at one rate and limited, so that effects that coincide never clip. It
// holds a fixed number of voices and a fixed scratch block, so mixing allocates nothing.
// Not thread-safe: the device that owns it locks around every call.
#pragma once

#include "platform/mix/Limiter.h"
#include "platform/synth/Synth.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace so::mix {

// A clip made ready to mix: mono 16-bit samples at the mixer's rate.
using Pcm = std::vector<int16_t>;

class Mixer {
public:
    explicit Mixer(int sampleRate);

    // Plays a prepared clip on an engine channel: as the channel's own clip (replacing the one it
    // had; looping or not) or as a one-shot over whatever the channel sounds.
    void Play(int channel, std::shared_ptr<const Pcm> pcm, float volume, bool loop, bool oneShot);
    // The same for a clip synthesised as it plays; `length` is the samples of one pass.
    void Play(int channel, std::unique_ptr<synth::Stream> stream, size_t length, float volume, bool loop,
              bool oneShot);
    // Stops the channel's own clip; its one-shots sound on to their end.
    void StopClip(int channel);
    // Stops the channel's own clip and its one-shots.
    void Stop(int channel);
    // The volume of everything the channel sounds, from the next sample on.
    void SetVolume(int channel, float volume);
    // Voices sounding now; those at this volume.
    size_t sounding() const;
    size_t sounding(float volume) const;

    // The next count samples of the mix, limited below full scale.
    void Mix(float* out, size_t count);
    void Mix(int16_t* out, size_t count);

    const Limiter& limiter() const { return limiter_; }

    static constexpr size_t kVoices = 80;  // past this many sounds at once, the oldest effect gives way
    static constexpr size_t kBlock = 1024; // samples mixed at a time

private:
    struct Voice {
        int channel = -1; // -1: free
        std::shared_ptr<const Pcm> pcm;
        std::unique_ptr<synth::Stream> stream;
        size_t length = 0; // samples of one pass
        size_t position = 0;
        float volume = 1;
        bool loop = false;
        bool oneShot = false;
        uint64_t started = 0; // order of starting, to find the oldest
    };
    Voice& Take(int channel, float volume, bool loop, bool oneShot);
    static void Free(Voice& v);
    // Adds a voice's next count samples into mix; false once a voice that does not loop has ended.
    bool AddVoice(Voice& v, float* mix, size_t count);

    std::vector<Voice> voices_;
    std::vector<float> mix_, block_;
    Limiter limiter_;
    uint64_t serial_ = 0;
};

} // namespace so::mix
