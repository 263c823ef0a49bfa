// The parsed form of a clip description, shared by the parser (Synth.cpp) and the renderer
// (SynthRender.cpp). Not part of the public interface.
//
// Description format (JSON, one object per clip):
//   about        what the sound is (free text)
//   loop         true for music: the clip loops and note tails wrap round to its start
//   bpm          tempo of the tracks, in beats per minute
//   length       seconds; by default the longest track (loops) or the end of the last sound
//   peak         level the clip is normalised to (default 0.9)
//   instruments  { "name": [layer, ...] }: a sound made of layers played together
//   voices       [ { start, dur, freq, to, glide, vol, and instrument or layer keys } ]
//                one sound each: start and dur (the time the key is held) in seconds,
//                freq in Hz or a note name ("C5", "F#3", "Bb2"), an optional glide "to"
//                another pitch over "glide" seconds (default: dur)
//   tracks       [ { instrument, notes, vol, gate } ]: notes is a string (or an array of
//                strings, played one after another) of NOTE:BEATS tokens: "C4:1 E4+G4:0.5
//                r:1 x:2"; r rests, x plays the instrument's own pitch (C4 unless its
//                layers are fixed), + stacks a chord, beats may be fractions ("2/3"), and
//                "|" bar lines are ignored. A shorter track repeats to fill the longest.
//                gate is the held fraction of each note (default 0.9).
// Layer keys: wave (sine, square, triangle, saw, noise), vol, ratio (of the played pitch),
//   detune (cents), fixed (a pitch that ignores the played note), env {a, d, s, r},
//   bend (semitones at the start, gliding to 0 over bendTime seconds), lowpass (Hz),
//   lowpassEnv (the cutoff opens by this many times itself at full envelope), q,
//   highpass (Hz), vibrato {rate (Hz), depth (semitones)}.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace so::synth::detail {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Envelope {
    double attack = 0.005; // seconds, linear rise
    double decay = 0.1;    // seconds, exponential fall to sustain
    double sustain = 0.8;  // level while held
    double release = 0.05; // seconds, exponential fall to zero after the key is let go
};

struct Layer {
    Wave wave = Wave::Sine;
    double vol = 1;
    double ratio = 1;  // times the played pitch
    double detune = 0; // cents
    double fixed = 0;  // Hz; above zero the layer ignores the played pitch
    Envelope env;
    double bend = 0; // semitones at the start, gliding to 0 over bendTime
    double bendTime = 0.05;
    double lowpass = 0; // Hz; 0: none
    double lowpassEnv = 0;
    double q = 0.707;
    double highpass = 0; // Hz; 0: none
    double vibratoRate = 0;
    double vibratoDepth = 0; // semitones
};

using Instrument = std::vector<Layer>;

// One sounding event: an instrument played at a pitch for a while.
struct Note {
    double start = 0;   // seconds
    double gate = 0;    // seconds the key is held; the release follows
    double freq = 0;    // Hz
    double glideTo = 0; // Hz; 0: no glide
    double glideTime = 0;
    double vol = 1;
    int instrument = 0; // index into Description::instruments
};

struct Description {
    bool loop = false;
    double length = 0; // seconds
    double peak = 0.9;
    std::vector<Instrument> instruments;
    std::vector<Note> notes;
};

class Voice;

// Mixes a validated description as it sounds, a block at a time, without the clip's level set
// (the mix before it is normalised): the same samples as the whole clip's mix, in any blocks. A
// loop carries on for ever, its notes' tails wrapping round over its start from the first pass; a
// one-shot ends after length() samples.
class Mixer {
public:
    Mixer(const Description& d, int sampleRate); // d must outlive the mixer
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    size_t length() const { return total_; } // samples of one pass
    // Writes the next count samples; returns how many of them belong to the clip (count, unless a
    // one-shot ended: the rest are silent).
    size_t Mix(float* out, size_t count);

private:
    struct LayerStart {
        size_t note, layer; // the layer of an instrument that a note plays
        long first;         // the sample of the pass it starts at
        uint32_t seed;      // of its noise
    };
    struct Playing;
    Voice Make(size_t layer) const;
    void Begin(size_t layer, long start);
    void Fade(float* out, size_t from, size_t count) const;

    const Description* d_;
    double rate_;
    size_t total_ = 1;
    std::vector<LayerStart> layers_; // in the order the mix adds them
    std::vector<size_t> order_;      // indices into layers_ by start
    std::vector<Playing> playing_;
    size_t next_ = 0; // into order_: the next layer to start in this pass
    size_t pos_ = 0;  // sample within the pass
    size_t pass_ = 0;
};

// Renders a validated description. samples holds length * sampleRate values afterwards.
void Render(const Description& d, int sampleRate, std::vector<float>& samples);

// Longest release among an instrument's layers, in seconds.
double LongestRelease(const Instrument& instrument);

} // namespace so::synth::detail
