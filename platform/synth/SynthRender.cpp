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
        decayStep_ = decay_ > 0 ? std::exp(-kCurve / static_cast<double>(decay_)) : 0;
        releaseStep_ = std::exp(-kCurve / static_cast<double>(release_));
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
                const double step = 1.0 / static_cast<double>(attack_), from = static_cast<double>(k_) * step;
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

} // namespace

// One layer of one note, rendered as it sounds: each call carries on where the last one stopped,
// with pitch and filters updated every kBlock samples from the voice's start.
class Voice {
public:
    Voice(const Layer& layer, const Note& note, double rate, double gain, uint32_t seed)
        : layer_(&layer), env_(layer.env, rate, std::max(1L, std::lround(note.gate * rate))), rate_(rate),
          gain_(gain), noise_(seed | 1u) {
        length_ = env_.Length();
        base_ = layer.fixed > 0 ? layer.fixed : note.freq * layer.ratio;
        tune_ = std::exp2(layer.detune / 1200);
        glide_ = layer.fixed <= 0 && note.glideTo > 0;
        glideOctaves_ = glide_ ? std::log2(note.glideTo / note.freq) : 0;
        glideTime_ = note.glideTime > 0 ? note.glideTime : note.gate;
    }

    long left() const { return length_ - done_; }

    // Adds the next count samples (at most left()) to out.
    void Add(float* out, long count) {
        switch (layer_->wave) {
        case Wave::Sine:
            return AddWave<Wave::Sine>(out, count);
        case Wave::Triangle:
            return AddWave<Wave::Triangle>(out, count);
        case Wave::Saw:
            return AddWave<Wave::Saw>(out, count);
        case Wave::Square:
            return AddWave<Wave::Square>(out, count);
        case Wave::Noise:
            return AddWave<Wave::Noise>(out, count);
        }
    }

    // Carries on past count samples without sounding them (a voice joining mid-way).
    void Skip(long count) {
        float scratch[256];
        while (count > 0) {
            const long n = std::min(count, 256L);
            std::fill(scratch, scratch + n, 0.0f);
            Add(scratch, n);
            count -= n;
        }
    }

private:
    // The pitch, filters and envelope levels of the next kBlock samples.
    void StartBlock() {
        const Layer& layer = *layer_;
        const double t = static_cast<double>(done_) / rate_;
        double octaves = 0;
        if (glide_) octaves += glideOctaves_ * std::min(t / glideTime_, 1.0);
        if (layer.bend != 0 && t < layer.bendTime) octaves += layer.bend / 12 * (1 - t / layer.bendTime);
        if (layer.vibratoDepth > 0)
            octaves += layer.vibratoDepth / 12 * std::sin(2 * kPi * layer.vibratoRate * t);
        inc_ = base_ * tune_ * std::exp2(octaves) / rate_;
        audible_ = layer.wave == Wave::Noise || inc_ < 0.45;
        if (layer.lowpass > 0)
            low_.Set(layer.lowpass * (1 + layer.lowpassEnv * env_.Level()), layer.q, rate_);
        if (layer.highpass > 0) high_.Set(layer.highpass, 0.707, rate_);
        blockCount_ = std::min(length_ - done_, static_cast<long>(kBlock));
        blockAt_ = 0;
        env_.Fill(level_, blockCount_);
    }

    template <Wave W>
    void AddWave(float* out, long count) {
        const SineTable& table = Table();
        const Layer& layer = *layer_;
        long i = 0;
        while (i < count) {
            if (blockAt_ == blockCount_) StartBlock();
            const long n = std::min(count - i, blockCount_ - blockAt_);
            const double inc = inc_;
            const bool audible = audible_;
            double phase = phase_;
            uint32_t noise = noise_;
            for (long k = 0; k < n; ++k) {
                double v = audible ? Oscillate<W>(phase, inc, noise, table) : 0;
                phase += inc;
                if (phase >= 1) phase -= std::floor(phase);
                double unused;
                if (layer.lowpass > 0) v = low_.Run(v, unused);
                if (layer.highpass > 0) high_.Run(v, v);
                out[i + k] += static_cast<float>(v * level_[blockAt_ + k] * gain_);
            }
            phase_ = phase;
            noise_ = noise;
            blockAt_ += n;
            done_ += n;
            i += n;
        }
    }

    const Layer* layer_;
    Adsr env_;
    double rate_, gain_;
    long length_ = 0, done_ = 0;
    double base_ = 0, tune_ = 1, glideOctaves_ = 0, glideTime_ = 0;
    bool glide_ = false;
    Svf low_, high_;
    double phase_ = 0;
    uint32_t noise_;
    double inc_ = 0;
    bool audible_ = true;
    double level_[kBlock];
    long blockCount_ = 0, blockAt_ = 0;
};

double LongestRelease(const Instrument& instrument) {
    double r = kMinRelease;
    for (const Layer& l : instrument) r = std::max(r, l.env.release);
    return r;
}

// A voice sounding now, in the order the whole clip's mix adds them: by note, then layer, the
// latest start first (as a loop's tail wraps round over the next start of the same note).
struct Mixer::Playing {
    size_t layer; // index into layers_
    long start;   // the sample it began at, counted from the mixer's start (negative: before it)
    Voice voice;
};

Mixer::Mixer(const Description& d, int sampleRate) : d_(&d), rate_(sampleRate) {
    total_ = static_cast<size_t>(std::max(1L, std::lround(d.length * rate_)));
    uint32_t seed = 0x9e3779b9u;
    for (size_t n = 0; n < d.notes.size(); ++n) {
        const Note& note = d.notes[n];
        long first = std::lround(note.start * rate_);
        if (d.loop) first %= static_cast<long>(total_);
        const Instrument& inst = d.instruments[static_cast<size_t>(note.instrument)];
        for (size_t l = 0; l < inst.size(); ++l) {
            seed = seed * 1664525u + 1013904223u;
            if (!d.loop && first >= static_cast<long>(total_)) continue;
            layers_.push_back({n, l, first, seed});
        }
    }
    order_.resize(layers_.size());
    for (size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    std::stable_sort(order_.begin(), order_.end(),
                     [&](size_t a, size_t b) { return layers_[a].first < layers_[b].first; });
    if (d.loop) {
        // The tails of the notes of the passes before wrap round over the start of this one.
        for (size_t i = 0; i < layers_.size(); ++i) {
            const long length = Make(i).left();
            for (long start = layers_[i].first - static_cast<long>(total_); start + length > 0;
                 start -= static_cast<long>(total_)) {
                Begin(i, start);
                playing_.back().voice.Skip(-start);
            }
        }
    }
}

Mixer::~Mixer() = default;

Voice Mixer::Make(size_t i) const {
    const LayerStart& s = layers_[i];
    const Note& note = d_->notes[s.note];
    const Layer& layer = d_->instruments[static_cast<size_t>(note.instrument)][s.layer];
    return Voice(layer, note, rate_, note.vol * layer.vol, s.seed);
}

void Mixer::Begin(size_t i, long start) {
    // After every voice of an earlier layer and of the same layer started earlier... and before
    // those of the same layer that started earlier: by (layer, latest start first).
    auto at = std::find_if(playing_.begin(), playing_.end(), [&](const Playing& p) {
        return p.layer > i || (p.layer == i && p.start < start);
    });
    playing_.insert(at, Playing{i, start, Make(i)});
}

size_t Mixer::Mix(float* out, size_t count) {
    std::fill(out, out + count, 0.0f);
    size_t done = 0;
    while (done < count && (d_->loop || pos_ < total_)) {
        while (next_ < order_.size() && static_cast<size_t>(layers_[order_[next_]].first) == pos_) {
            Begin(order_[next_], static_cast<long>(pass_ * total_ + pos_));
            ++next_;
        }
        size_t until = total_;
        if (next_ < order_.size()) until = std::min(until, static_cast<size_t>(layers_[order_[next_]].first));
        const size_t n = std::min(count - done, until - pos_);
        float* o = out + done;
        for (Playing& p : playing_) p.voice.Add(o, std::min(static_cast<long>(n), p.voice.left()));
        playing_.erase(std::remove_if(playing_.begin(), playing_.end(),
                                      [](const Playing& p) { return p.voice.left() <= 0; }),
                       playing_.end());
        if (!d_->loop) Fade(o, pos_, n);
        pos_ += n;
        done += n;
        if (pos_ == total_ && d_->loop) {
            pos_ = 0;
            next_ = 0;
            ++pass_;
        }
    }
    return done;
}

void Mixer::Fade(float* out, size_t from, size_t count) const {
    // A one-shot clip fades in and out over a few milliseconds so that it never clicks.
    const size_t in = std::min(total_, static_cast<size_t>(kFadeIn * rate_) + 1);
    const size_t fadeOut = std::min(total_, static_cast<size_t>(kFadeOut * rate_) + 1);
    for (size_t k = 0; k < count; ++k) {
        const size_t p = from + k;
        if (p < in) out[k] *= static_cast<float>(p) / static_cast<float>(in);
        if (p + fadeOut >= total_) out[k] *= static_cast<float>(total_ - 1 - p) / static_cast<float>(fadeOut);
    }
}

void Render(const Description& d, int sampleRate, std::vector<float>& samples) {
    Mixer mixer(d, sampleRate);
    samples.assign(mixer.length(), 0.0f);
    mixer.Mix(samples.data(), samples.size());
    double peak = 0;
    for (float v : samples) peak = std::max(peak, static_cast<double>(std::abs(v)));
    const double scale = peak > 0 ? d.peak / peak : 0;
    for (float& v : samples) v = static_cast<float>(std::clamp(v * scale, -1.0, 1.0));
}

} // namespace so::synth::detail
