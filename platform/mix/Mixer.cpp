/*
 * Sums the sounding voices block by block in floating point and passes each block through the
 * limiter. Both Play overloads claim a slot through Take and then fill in its source. A voice that
 * AddVoice reports as ended is freed during mixing, so a finished effect keeps its slot until Mix
 * reaches its end.
 */
#include "platform/mix/Mixer.h"

#include <algorithm>
#include <cmath>

namespace so::mix {

Mixer::Mixer(int sampleRate) : voices_(kVoices), mix_(kBlock), block_(kBlock), limiter_(sampleRate) {}

void Mixer::Free(Voice& v) {
    v.channel = -1;
    v.pcm.reset();
    v.stream.reset();
    v.position = v.length = 0;
}

Mixer::Voice& Mixer::Take(int channel, float volume, bool loop, bool oneShot) {
    // Done before the search, so that a channel never has two clips of its own and the slot it
    // gives up can be reused.
    if (!oneShot) StopClip(channel);
    Voice* pick = nullptr;
    for (Voice& v : voices_)
        if (v.channel < 0) {
            pick = &v;
            break;
        }
    if (!pick) // every voice sounds: the effect started longest ago gives way
        for (Voice& v : voices_)
            if (v.oneShot && (!pick || v.started < pick->started)) pick = &v;
    // Reached only when all 80 voices are channels' own clips; the first one is then replaced.
    if (!pick) pick = &voices_.front();
    Free(*pick);
    pick->channel = channel;
    pick->volume = std::clamp(volume, 0.0f, 1.0f);
    pick->loop = loop;
    pick->oneShot = oneShot;
    pick->started = ++serial_;
    return *pick;
}

void Mixer::Play(int channel, std::shared_ptr<const Pcm> pcm, float volume, bool loop, bool oneShot) {
    // An empty clip still ends the channel's own one. It must not reach AddVoice, where a loop
    // would wrap to position 0 and read past the end.
    if (!pcm || pcm->empty()) {
        if (!oneShot) StopClip(channel);
        return;
    }
    Voice& v = Take(channel, volume, loop, oneShot);
    v.length = pcm->size();
    v.pcm = std::move(pcm);
}

void Mixer::Play(int channel, std::unique_ptr<synth::Stream> stream, size_t length, float volume, bool loop,
                 bool oneShot) {
    // A looping stream may have length 0, because AddVoice looks at the length only for one that
    // plays once.
    if (!stream || (!loop && length == 0)) {
        if (!oneShot) StopClip(channel);
        return;
    }
    Voice& v = Take(channel, volume, loop, oneShot);
    v.length = length;
    v.stream = std::move(stream);
}

void Mixer::StopClip(int channel) {
    for (Voice& v : voices_)
        if (v.channel == channel && !v.oneShot) Free(v);
}

void Mixer::Stop(int channel) {
    for (Voice& v : voices_)
        if (v.channel == channel) Free(v);
}

void Mixer::SetVolume(int channel, float volume) {
    for (Voice& v : voices_)
        if (v.channel == channel) v.volume = std::clamp(volume, 0.0f, 1.0f);
}

size_t Mixer::sounding() const {
    return static_cast<size_t>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.channel >= 0; }));
}

size_t Mixer::sounding(float volume) const {
    return static_cast<size_t>(std::count_if(voices_.begin(), voices_.end(), [volume](const Voice& v) {
        return v.channel >= 0 && std::fabs(v.volume - volume) < 1e-4f;
    }));
}

bool Mixer::AddVoice(Voice& v, float* mix, size_t count) {
    const float gain = v.volume;
    if (v.pcm) {
        const int16_t* samples = v.pcm->data();
        for (size_t i = 0; i < count; ++i) {
            if (v.position >= v.length) {
                if (!v.loop) return false;
                v.position = 0;
            }
            mix[i] += static_cast<float>(samples[v.position++]) * (gain / 32767.0f);
        }
        // A clip ending exactly at the block's edge counts as ended, so its slot is freed now.
        return v.loop || v.position < v.length;
    }
    // A streamed clip: one that plays once stops at the end of its pass.
    const size_t want = v.loop ? count : std::min(count, v.length - std::min(v.position, v.length));
    // A single pass of 1500 samples reads 1024, then 476, and ends. The count must not exceed
    // kBlock, the size of block_.
    const size_t got = want ? v.stream->Read(block_.data(), want) : 0;
    for (size_t i = 0; i < got; ++i) mix[i] += block_[i] * gain;
    v.position += got;
    return v.loop ? got == want : (got == want && v.position < v.length);
}

void Mixer::Mix(float* out, size_t count) {
    for (size_t done = 0; done < count;) {
        const size_t n = std::min(kBlock, count - done);
        float* mix = out + done;
        std::fill(mix, mix + n, 0.0f);
        for (Voice& v : voices_)
            if (v.channel >= 0 && !AddVoice(v, mix, n)) Free(v);
        limiter_.Process(mix, n);
        done += n;
    }
}

void Mixer::Mix(int16_t* out, size_t count) {
    for (size_t done = 0; done < count;) {
        const size_t n = std::min(kBlock, count - done);
        Mix(mix_.data(), n);
        // The limiter keeps samples within 0.89, so the largest magnitude here is 29163 and the
        // cast cannot overflow.
        for (size_t i = 0; i < n; ++i) out[done + i] = static_cast<int16_t>(std::lround(mix_[i] * 32767.0f));
        done += n;
    }
}

} // namespace so::mix
