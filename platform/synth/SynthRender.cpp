// Renders a parsed description: band-limited oscillators, ADSR envelopes, state-variable
// filters, then a mix that is faded at its ends (or wrapped round for loops) and normalised.
#include "platform/synth/SynthModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace so::synth::detail {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kBlock = 16;            // samples between pitch and filter updates
constexpr double kMinAttack = 0.0005; // seconds: shorter attacks click
constexpr double kMinRelease = 0.003; // seconds
constexpr double kCurve = 5;          // decay and release fall by e^-5 over their time
constexpr double kFadeIn = 0.001;     // seconds, at the start of a one-shot clip
constexpr double kFadeOut = 0.005;    // seconds, at its end

constexpr int kTableSize = 2048;

struct SineTable {
    float v[kTableSize + 1];
    SineTable() {
        for (int i = 0; i <= kTableSize; ++i) v[i] = static_cast<float>(std::sin(2 * kPi * i / kTableSize));
    }
};

const SineTable& Table() {
    static const SineTable table;
    return table;
}

// phase in [0, 1).
inline float SineAt(const SineTable& t, double phase) {
    double x = phase * kTableSize;
    int i = static_cast<int>(x);
    float f = static_cast<float>(x - i);
    return t.v[i] + f * (t.v[i + 1] - t.v[i]);
}

// Polynomial band-limited step: smooths the jump of a saw or square wave at phase 0.
inline double Blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

class Adsr {
public:
    Adsr(const Envelope& e, double rate, long gate) : gate_(gate) {
        attack_ = std::max(1L, std::lround(std::max(e.attack, kMinAttack) * rate));
        // Falling to a lower sustain in no time would click, so the decay takes a moment.
        decay_ = std::lround(std::max(e.decay, e.sustain < 1 ? kMinRelease : 0.0) * rate);
        release_ = std::max(1L, std::lround(std::max(e.release, kMinRelease) * rate));
        sustain_ = e.sustain;
        floor_ = std::exp(-kCurve);
        decayStep_ = decay_ > 0 ? std::exp(-kCurve / decay_) : 0;
        releaseStep_ = std::exp(-kCurve / release_);
    }

    // Samples until the level stays at zero: a percussive envelope (no sustain) that has
    // decayed away before its key is let go ends there.
    long Length() const {
        if (sustain_ <= 0 && attack_ + decay_ <= gate_) return attack_ + decay_;
        return gate_ + release_;
    }
    double Level() const { return level_; }

    // Writes the levels of the next count samples.
    void Fill(double* out, long count) {
        long i = 0;
        while (i < count) {
            if (n_ == gate_) {
                stage_ = Stage::Release;
                from_ = level_;
                x_ = 1;
                k_ = 0;
            }
            long chunk = count - i;
            if (n_ < gate_) chunk = std::min(chunk, gate_ - n_);
            double* o = out + i;
            switch (stage_) {
            case Stage::Attack: {
                chunk = std::min(chunk, attack_ - k_);
                const double step = 1.0 / attack_, from = static_cast<double>(k_) * step;
                for (long j = 0; j < chunk; ++j) o[j] = from + static_cast<double>(j) * step;
                k_ += chunk;
                if (k_ >= attack_) Enter(decay_ > 0 ? Stage::Decay : Stage::Sustain);
                break;
            }
            case Stage::Decay: {
                chunk = std::min(chunk, decay_ - k_);
                const double span = (1 - sustain_) / (1 - floor_), base = sustain_ - span * floor_;
                const double step = decayStep_;
                double x = x_; // a local, as o might alias the members
                for (long j = 0; j < chunk; ++j) {
                    o[j] = base + span * x;
                    x *= step;
                }
                x_ = x;
                k_ += chunk;
                if (k_ >= decay_) Enter(Stage::Sustain);
                break;
            }
            case Stage::Sustain:
                std::fill(o, o + chunk, sustain_);
                break;
            case Stage::Release: {
                const long falling = std::clamp(release_ - k_, 0L, chunk);
                const double span = from_ / (1 - floor_), base = -span * floor_;
                const double step = releaseStep_;
                double x = x_;
                for (long j = 0; j < falling; ++j) {
                    o[j] = base + span * x;
                    x *= step;
                }
                x_ = x;
                for (long j = falling; j < chunk; ++j) o[j] = 0;
                k_ += chunk;
                break;
            }
            }
            level_ = o[chunk - 1];
            i += chunk;
            n_ += chunk;
        }
    }

private:
    enum class Stage { Attack, Decay, Sustain, Release };
    void Enter(Stage s) {
        stage_ = s;
        k_ = 0;
        x_ = 1;
    }

    long gate_, attack_, decay_, release_;
    double sustain_, floor_, decayStep_, releaseStep_;
    Stage stage_ = Stage::Attack;
    long n_ = 0, k_ = 0;
    double level_ = 0, x_ = 1, from_ = 0;
};

// Topology-preserving state-variable filter (stable at any cutoff).
class Svf {
public:
    void Set(double cutoff, double q, double rate) {
        double g = std::tan(kPi * std::clamp(cutoff, 10.0, 0.45 * rate) / rate);
        k_ = 1 / q;
        a1_ = 1 / (1 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    // Returns the low-pass output; high receives the high-pass one.
    double Run(double v0, double& high) {
        double v3 = v0 - ic2_;
        double v1 = a1_ * ic1_ + a2_ * v3;
        double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        high = v0 - k_ * v1 - v2;
        return v2;
    }

private:
    double k_ = 1.4, a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

template <Wave W>
inline double Oscillate(double phase, double inc, uint32_t& noise, const SineTable& table) {
    if constexpr (W == Wave::Sine) {
        return SineAt(table, phase);
    } else if constexpr (W == Wave::Triangle) {
        return 4 * std::abs(phase - 0.5) - 1;
    } else if constexpr (W == Wave::Saw) {
        return 2 * phase - 1 - Blep(phase, inc);
    } else if constexpr (W == Wave::Square) {
        double half = phase + 0.5;
        if (half >= 1) half -= 1;
        return (phase < 0.5 ? 1 : -1) + Blep(phase, inc) - Blep(half, inc);
    } else {
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        return static_cast<int32_t>(noise) * (1.0 / 2147483648.0);
    }
}

// Renders one layer of a note into buf (resized to the layer's audible length), scaled by gain.
template <Wave W>
void RenderLayer(const Layer& layer, const Note& note, double rate, double gain, uint32_t seed,
                 std::vector<float>& buf) {
    const SineTable& table = Table();
    Adsr env(layer.env, rate, std::max(1L, std::lround(note.gate * rate)));
    const long length = env.Length();
    buf.resize(static_cast<size_t>(length));

    const double base = layer.fixed > 0 ? layer.fixed : note.freq * layer.ratio;
    const double tune = std::exp2(layer.detune / 1200);
    const bool glide = layer.fixed <= 0 && note.glideTo > 0;
    const double glideOctaves = glide ? std::log2(note.glideTo / note.freq) : 0;
    const double glideTime = note.glideTime > 0 ? note.glideTime : note.gate;
    const double highQ = 0.707;

    Svf low, high;
    double phase = 0;
    uint32_t noise = seed | 1u;
    for (long start = 0; start < length; start += kBlock) {
        const double t = start / rate;
        double octaves = 0;
        if (glide) octaves += glideOctaves * std::min(t / glideTime, 1.0);
        if (layer.bend != 0 && t < layer.bendTime) octaves += layer.bend / 12 * (1 - t / layer.bendTime);
        if (layer.vibratoDepth > 0)
            octaves += layer.vibratoDepth / 12 * std::sin(2 * kPi * layer.vibratoRate * t);
        const double freq = base * tune * std::exp2(octaves);
        const double inc = freq / rate;
        const bool audible = W == Wave::Noise || inc < 0.45;
        if (layer.lowpass > 0) low.Set(layer.lowpass * (1 + layer.lowpassEnv * env.Level()), layer.q, rate);
        if (layer.highpass > 0) high.Set(layer.highpass, highQ, rate);

        const long count = std::min(length - start, static_cast<long>(kBlock));
        double level[kBlock];
        env.Fill(level, count);
        float* out = buf.data() + start;
        for (long i = 0; i < count; ++i) {
            double v = audible ? Oscillate<W>(phase, inc, noise, table) : 0;
            phase += inc;
            if (phase >= 1) phase -= std::floor(phase);
            double unused;
            if (layer.lowpass > 0) v = low.Run(v, unused);
            if (layer.highpass > 0) high.Run(v, v);
            out[i] = static_cast<float>(v * level[i] * gain);
        }
    }
}

void RenderLayer(const Layer& layer, const Note& note, double rate, double gain, uint32_t seed,
                 std::vector<float>& buf) {
    switch (layer.wave) {
    case Wave::Sine:
        return RenderLayer<Wave::Sine>(layer, note, rate, gain, seed, buf);
    case Wave::Triangle:
        return RenderLayer<Wave::Triangle>(layer, note, rate, gain, seed, buf);
    case Wave::Saw:
        return RenderLayer<Wave::Saw>(layer, note, rate, gain, seed, buf);
    case Wave::Square:
        return RenderLayer<Wave::Square>(layer, note, rate, gain, seed, buf);
    case Wave::Noise:
        return RenderLayer<Wave::Noise>(layer, note, rate, gain, seed, buf);
    }
}

} // namespace

double LongestRelease(const Instrument& instrument) {
    double r = kMinRelease;
    for (const Layer& l : instrument) r = std::max(r, l.env.release);
    return r;
}

void Render(const Description& d, int sampleRate, std::vector<float>& samples) {
    const double rate = sampleRate;
    const size_t total = static_cast<size_t>(std::max(1L, std::lround(d.length * rate)));
    std::vector<float> mix(total, 0.0f);
    std::vector<float> buf;

    uint32_t seed = 0x9e3779b9u;
    for (const Note& note : d.notes) {
        const long first = std::lround(note.start * rate);
        for (const Layer& layer : d.instruments[static_cast<size_t>(note.instrument)]) {
            seed = seed * 1664525u + 1013904223u;
            RenderLayer(layer, note, rate, note.vol * layer.vol, seed, buf);
            if (d.loop) {
                // Tails past the end wrap round to the start, so the loop joins seamlessly.
                size_t at = static_cast<size_t>(first) % total;
                for (size_t i = 0; i < buf.size();) {
                    const size_t n = std::min(buf.size() - i, total - at);
                    for (size_t k = 0; k < n; ++k) mix[at + k] += buf[i + k];
                    i += n;
                    at = 0;
                }
            } else {
                const size_t from = static_cast<size_t>(first);
                const size_t n = from < total ? std::min(buf.size(), total - from) : 0;
                for (size_t i = 0; i < n; ++i) mix[from + i] += buf[i];
            }
        }
    }

    if (!d.loop) {
        const size_t in = std::min(total, static_cast<size_t>(kFadeIn * rate) + 1);
        const size_t out = std::min(total, static_cast<size_t>(kFadeOut * rate) + 1);
        for (size_t i = 0; i < in; ++i) mix[i] *= static_cast<float>(i) / static_cast<float>(in);
        for (size_t i = 0; i < out; ++i)
            mix[total - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
    }

    double peak = 0;
    for (float v : mix) peak = std::max(peak, static_cast<double>(std::abs(v)));
    const double scale = peak > 0 ? d.peak / peak : 0;
    samples.resize(total);
    for (size_t i = 0; i < total; ++i) samples[i] = static_cast<float>(std::clamp(mix[i] * scale, -1.0, 1.0));
}

} // namespace so::synth::detail
