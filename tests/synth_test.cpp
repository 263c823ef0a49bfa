// The synthesiser: description errors, pitch and timing, loops, levels, WAV output, and the
// clips shipped in content/audio.
#include "platform/synth/Synth.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#ifndef SHORTORDER_SOURCE_DIR
// The fallback is relative to the working directory, so a build that does not define the macro
// finds content/audio only when the tests run from the source root.
#define SHORTORDER_SOURCE_DIR "."
#endif

namespace {

using so::synth::Clip;
using so::synth::RenderClip;

// Renders a description that is expected to be valid and hands back the clip. It uses EXPECT_TRUE
// because gtest's ASSERT macros need a void function, so after a failure the caller still gets a
// clip. Tests that index the samples first check that there are some, or how long the clip is.
Clip Render(const std::string& json, int rate = 44100) {
    Clip clip;
    std::string error;
    EXPECT_TRUE(RenderClip(json, rate, clip, error)) << error << "\n" << json;
    return clip;
}

// The cast comes before the division because size_t over int would drop the fraction: 11025
// samples at 44100 Hz must give 0.25, not 0.
double Seconds(const Clip& c) { return static_cast<double>(c.samples.size()) / c.sampleRate; }

// The largest absolute sample, or 0 for an empty clip. A NaN sample leaves p as it is, since
// std::max compares p < NaN, which is false. The mutation test therefore checks std::isfinite
// sample by sample.
double Peak(const Clip& c) {
    float p = 0;
    for (float s : c.samples) p = std::max(p, std::abs(s));
    return p;
}

// RMS over [from, to) seconds.
double Rms(const Clip& c, double from, double to) {
    // Times become sample indexes by truncation, and only the end is clamped to the clip. A window
    // that starts beyond the clip gives a >= b, so the loop below does not run.
    const size_t a = static_cast<size_t>(from * c.sampleRate);
    const size_t b = std::min(c.samples.size(), static_cast<size_t>(to * c.sampleRate));
    double sum = 0;
    for (size_t i = a; i < b; ++i) sum += static_cast<double>(c.samples[i]) * c.samples[i];
    // A steady sine has an RMS of its peak over the square root of 2, so one normalised to 0.9
    // gives about 0.64, far above the 0.1 that the tests take for sounding. An empty window gives
    // 0, which would pass for silence, so the tests that look for silence assert the clip's length
    // first.
    return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0;
}

// Frequency from rising zero crossings over [from, to) seconds.
double Frequency(const Clip& c, double from, double to) {
    // Callers choose a window inside the steady part of a note. Over 0.2 to 0.8 s at 44100 Hz it
    // runs from sample 8820 to 35280.
    const size_t a = static_cast<size_t>(from * c.sampleRate);
    const size_t b = std::min(c.samples.size(), static_cast<size_t>(to * c.sampleRate));
    size_t first = 0, last = 0, crossings = 0;
    // Starts one past a because each step looks back at the sample before it.
    for (size_t i = a + 1; i < b; ++i) {
        // The strict test on one side and >= on the other count a sample of exactly 0 once: it
        // ends one crossing and cannot begin the next.
        if (c.samples[i - 1] < 0 && c.samples[i] >= 0) {
            if (crossings == 0) first = i;
            last = i;
            ++crossings;
        }
    }
    // Crossings mark the edges of periods, so n of them span n - 1 periods. For example, 11
    // crossings from sample 100 to 541 at 44100 Hz are 10 periods in 441 samples, which is 1000
    // Hz. With a single crossing first equals last and the division would be by zero, so fewer
    // than two give 0.
    return crossings > 1 ? static_cast<double>(crossings - 1) * static_cast<double>(c.sampleRate) /
                               static_cast<double>(last - first)
                         : 0;
}

// A member of a JSON object without the braces round it, so that tests can splice it into a larger
// description. Full sustain after a 1 ms attack keeps the level constant through a note, and the
// 10 ms release keeps the gaps between notes short.
const char* kSine =
    R"("instruments": {"sine": [{"wave": "sine", "env": {"a": 0.001, "d": 0, "s": 1, "r": 0.01}}]})";

// Each bad description must fail with an error that holds the JSON path of the fault. The expected
// text is searched for, not compared whole, so an entry can give just the path and leave the rest
// of the wording free.
TEST(SynthDescription, RejectsBadInputNamingThePath) {
    // As a std::string it can be joined to literals with +, which two plain char pointers cannot.
    const std::string sine = kSine;
    // A description and what its error must contain.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"voices": [)", "$: expected valid JSON"},
        {R"([1, 2])", "$: expected an object"},
        {R"({"voice": []})", "$.voice: unknown key"},
        {R"({"about": "nothing to play"})", "$: expected voices or tracks"},
        {R"({"about": 3, "voices": []})", "$.about: expected a string"},
        {R"({"loop": "yes", "voices": []})", "$.loop: expected true or false"},
        {R"({"peak": 2, "voices": []})", "$.peak: expected a number"},
        {R"({"voices": {}})", "$.voices: expected an array"},
        {R"({"voices": [{"dur": 1, "wave": "sine", "freq": 440}, {"dur": 1, "wave": "sqare", "freq": 440}]})",
         "$.voices[1].wave: expected one of sine, square, triangle, saw, noise"},
        {R"({"voices": [{"wave": "sine", "freq": 440}]})", "$.voices[0].dur: expected a number"},
        {R"({"voices": [{"dur": 100, "wave": "sine", "freq": 440}]})", "$.voices[0].dur: expected a number"},
        {R"({"voices": [{"start": -1, "dur": 1, "wave": "sine", "freq": 440}]})", "$.voices[0].start"},
        {R"({"voices": [{"dur": 1, "wave": "sine"}]})", "$.voices[0].freq: expected a frequency"},
        {R"({"voices": [{"dur": 1, "wave": "sine", "freq": "H4"}]})",
         "$.voices[0].freq: expected a frequency"},
        {R"({"voices": [{"dur": 1, "wave": "sine", "freq": "C10"}]})", "$.voices[0].freq"},
        {R"({"voices": [{"dur": 1, "wave": "sine", "freq": 5}]})", "$.voices[0].freq"},
        {R"({"voices": [{"dur": 1, "wave": "sine", "freq": 440, "to": true}]})", "$.voices[0].to"},
        {R"({"voices": [{"dur": 1, "wave": "sine", "freq": 440, "glide": 0.5}]})", "$.voices[0].glide"},
        {R"({"voices": [{"dur": 1, "wave": "sine", "freq": 440, "env": {"s": 2}}]})", "$.voices[0].env.s"},
        {R"({"voices": [{"dur": 1, "wave": "sine", "freq": 440, "env": {"x": 1}}]})",
         "$.voices[0].env.x: unknown key"},
        {R"({"voices": [{"dur": 1, "wave": "sine", "freq": 440, "vibrato": {"rate": 5}}]})",
         "$.voices[0].vibrato.depth"},
        {R"({"voices": [{"dur": 1, "wave": "sine", "freq": 440, "fixed": 100}]})",
         "$.voices[0].fixed: unknown key"},
        {R"({"voices": [{"dur": 1, "freq": 440, "instrument": "bell"}]})",
         "$.voices[0].instrument: expected the name of an instrument"},
        {"{" + sine + R"(, "voices": [{"dur": 1, "instrument": "sine", "wave": "saw"}]})",
         "$.voices[0].wave: expected no sound keys"},
        {R"({"instruments": {"bell": {"wave": "sine"}}, "voices": []})",
         "$.instruments.bell: expected an array"},
        {R"({"instruments": {"bell": [{"wave": "sine"}, {"wave": "sine", "ratio": 0}]}, "voices": []})",
         "$.instruments.bell[1].ratio"},
        {R"({"instruments": {"bad name": [{"wave": "sine"}]}, "voices": []})",
         "$.instruments: expected instrument names"},
        {"{" + sine + R"(, "tracks": [{"instrument": "sine", "notes": "C4:1"}]})",
         "$.bpm: expected a number"},
        {"{" + sine + R"(, "bpm": 120, "tracks": [{"notes": "C4:1"}]})", "$.tracks[0].instrument"},
        {"{" + sine + R"(, "bpm": 120, "tracks": [{"instrument": "sine"}]})",
         "$.tracks[0].notes: expected a string"},
        {"{" + sine + R"(, "bpm": 120, "tracks": [{"instrument": "sine", "notes": "C4:1 H4:1"}]})",
         "$.tracks[0].notes: token 2 \"H4:1\""},
        {"{" + sine + R"(, "bpm": 120, "tracks": [{"instrument": "sine", "notes": "C4:1 | E4+Q4:1"}]})",
         "$.tracks[0].notes: token 3"},
        {"{" + sine + R"(, "bpm": 120, "tracks": [{"instrument": "sine", "notes": ["C4:1", "C4"]}]})",
         "$.tracks[0].notes[1]: token 1"},
        {"{" + sine + R"(, "bpm": 120, "tracks": [{"instrument": "sine", "notes": "C4:0"}]})",
         "$.tracks[0].notes: token 1"},
        {"{" + sine + R"(, "bpm": 120, "tracks": [{"instrument": "sine", "notes": "C4:1/0"}]})",
         "$.tracks[0].notes: token 1"},
        {"{" + sine + R"(, "bpm": 120, "tracks": [{"instrument": "sine", "notes": "   "}]})",
         "$.tracks[0].notes: expected at least one"},
        {"{" + sine + R"(, "bpm": 120, "tracks": [{"instrument": "sine", "notes": "C4:4"},)" +
             R"({"instrument": "sine", "notes": "E4:3"}]})",
         "$.tracks[1].notes: expected a length that fits"},
        {"{" + sine + R"(, "bpm": 60, "tracks": [{"instrument": "sine", "notes": "C4:64 C4:64"}]})",
         "$.tracks: expected at most 60 s"},
        {"{" + sine + R"(, "bpm": 120, "tracks": [{"instrument": "sine", "notes": "C4:1", "gate": 2}]})",
         "$.tracks[0].gate"},
        {R"({"loop": true, "voices": [{"dur": 1, "wave": "sine", "freq": 440}]})",
         "$.length: expected a number"},
    };
    for (const auto& [json, path] : cases) {
        Clip out;
        // Marks the output with values that no render at 44100 Hz would leave, so the checks below
        // can tell an untouched clip from one that was reset or half filled.
        out.sampleRate = 123;
        out.samples = {0.25f};
        std::string error;
        EXPECT_FALSE(RenderClip(json, 44100, out, error)) << json;
        EXPECT_NE(error.find(path), std::string::npos)
            << json << "\n  error: " << error << "\n  wanted: " << path;
        // Messages must stay on one line, even when they quote part of the input, as the note
        // token errors do.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(out.sampleRate, 123) << "a failed render changed the clip: " << json;
        EXPECT_EQ(out.samples.size(), 1u) << json;
    }

    Clip out;
    std::string error;
    // The description is valid here and the rate of 100 is what gets refused, so the error names
    // the argument and not a path in the JSON.
    EXPECT_FALSE(RenderClip(R"({"voices": [{"dur": 1, "wave": "sine", "freq": 440}]})", 100, out, error));
    EXPECT_NE(error.find("sampleRate"), std::string::npos) << error;
}

// Makes small random edits to a valid description. Whatever comes out must either render to finite
// samples within -1 to 1 or be refused with a one-line error that starts at the root path.
TEST(SynthDescription, SurvivesMutatedInput) {
    // The base uses tracks, chords, rests, fractions, a loop, filters, envelopes and a glide, so
    // that edits can land in many parts of the parser.
    const std::string base =
        std::string("{") + kSine +
        R"(, "bpm": 120, "loop": true, "tracks": [{"instrument": "sine", "notes": "C4+E4:1 r:0.5 x:1/2"}],
        "voices": [{"start": 0.1, "dur": 0.2, "wave": "noise", "lowpass": 900, "env": {"a": 0.01, "r": 0.1}},
                   {"dur": 0.3, "freq": "A4", "to": 880, "instrument": "sine"}]})";
    // Made of JSON punctuation, digits, and letters from notes and keywords. Edits drawn from it
    // often stay close to valid input and get past the first syntax check.
    const std::string alphabet = "{}[]:,\"0123456789.-+/eE abcxrC#trueflsn";
    // The seed is fixed and the standard defines this generator's output exactly, so each run
    // tries the same 400 texts. Taking remainders keeps that true, whereas the results of the
    // standard distributions differ between libraries.
    std::mt19937 rng(12345);
    int rendered = 0;
    for (int i = 0; i < 400; ++i) {
        std::string text = base;
        const int edits = 1 + static_cast<int>(rng() % 3);
        for (int e = 0; e < edits; ++e) {
            // The text cannot become empty here, as at most three characters are erased from a
            // much longer base, so the remainder has a nonzero divisor.
            const size_t at = rng() % text.size();
            const char c = alphabet[rng() % alphabet.size()];
            switch (rng() % 3) {
            case 0:
                text[at] = c;
                break;
            case 1:
                text.erase(at, 1);
                break;
            default:
                text.insert(at, 1, c);
                break;
            }
        }
        Clip clip;
        std::string error;
        // The low rate of 8000 Hz means few samples for each clip, which keeps 400 renders quick.
        if (RenderClip(text, 8000, clip, error)) {
            ++rendered;
            ASSERT_FALSE(clip.samples.empty()) << text;
            for (float s : clip.samples) ASSERT_TRUE(std::isfinite(s) && std::abs(s) <= 1.0f) << text;
        } else {
            ASSERT_FALSE(error.empty()) << text;
            EXPECT_EQ(error[0], '$') << error;
            EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        }
    }
    // If nothing rendered, the sample checks above would have tested nothing and the test would
    // pass without meaning.
    EXPECT_GT(rendered, 0) << "no mutation rendered: the base description is probably broken";
}

// Measures the pitch of plain frequencies, note names, sharps and flats, and of instruments that
// change the pitch they are given.
TEST(SynthSound, PlaysAtTheWrittenPitch) {
    const std::string sine = kSine;
    // With a fixed frequency the written note has no effect on the pitch: the C6 in the table must
    // sound at 100 Hz.
    const std::string fixed =
        R"("instruments": {"drum": [{"wave": "sine", "fixed": 100, "env": {"a": 0.001, "d": 0, "s": 1}}]})";
    // A ratio multiplies the frequency, so 300 Hz comes out at 600. A detune is in cents, and
    // -1200 of them is one octave down, so 880 Hz comes out at 440.
    const std::string octave =
        R"("instruments": {"up": [{"wave": "triangle", "ratio": 2, "env": {"a": 0.001, "d": 0, "s": 1}}],
                          "cents": [{"wave": "sine", "detune": -1200, "env": {"a": 0.001, "d": 0, "s": 1}}]})";
    struct Case {
        std::string json;
        double hz;
    };
    const std::vector<Case> cases = {
        {R"({"voices": [{"dur": 1, "wave": "sine", "freq": 1000}]})", 1000},
        {R"({"voices": [{"dur": 1, "wave": "sine", "freq": "A4"}]})", 440},
        {R"({"voices": [{"dur": 1, "wave": "square", "freq": "C5"}]})", 523.25},
        {R"({"voices": [{"dur": 1, "wave": "saw", "freq": "F#3"}]})", 185.0},
        {R"({"voices": [{"dur": 1, "wave": "triangle", "freq": "Bb2"}]})", 116.54},
        {"{" + sine + R"(, "bpm": 60, "tracks": [{"instrument": "sine", "notes": "E4:1"}]})", 329.63},
        {"{" + sine + R"(, "bpm": 60, "tracks": [{"instrument": "sine", "notes": "x:1"}]})", 261.63},
        {"{" + fixed + R"(, "bpm": 60, "tracks": [{"instrument": "drum", "notes": "C6:1"}]})", 100},
        {"{" + octave + R"(, "voices": [{"dur": 1, "freq": 300, "instrument": "up"}]})", 600},
        {"{" + octave + R"(, "voices": [{"dur": 1, "freq": 880, "instrument": "cents"}]})", 440},
    };
    for (const Case& c : cases) {
        const Clip clip = Render(c.json);
        // The window leaves out the attack and the release. One percent is well under a semitone,
        // which is about 6 percent, so a note that is off by one step fails.
        EXPECT_NEAR(Frequency(clip, 0.2, 0.8), c.hz, c.hz * 0.01) << c.json;
    }

    // From 220 Hz to A5 at 880 Hz is two octaves in half a second, and the note then has another
    // half second to hold its target.
    const Clip glide =
        Render(R"({"voices": [{"dur": 1, "wave": "sine", "freq": 220, "to": "A5", "glide": 0.5}]})");
    // The glide is even in octaves, not in hertz. The middle of the window is 0.025 s, a twentieth
    // of the glide, so the pitch has risen by 0.1 octave to about 235.8 Hz. A glide that is linear
    // in hertz would be at 253 Hz there and miss the tolerance of 10.
    EXPECT_NEAR(Frequency(glide, 0.0, 0.05), 220 * std::exp2(0.1), 10) << "the glide starts at freq";
    EXPECT_NEAR(Frequency(glide, 0.6, 0.9), 880, 9) << "and holds the target after glide seconds";
}

TEST(SynthSound, TrackNotesFallOnTheirBeats) {
    // 120 bpm: a beat is 0.5 s. The one-beat track repeats four times over the four-beat rest.
    // (Appended to a string, not a literal before one: GCC 12 -O3 sees an overlap in that.)
    const Clip clip = Render(std::string("{") + kSine + R"(, "bpm": 120, "loop": true, "tracks": [
        {"instrument": "sine", "notes": "r:4"},
        {"instrument": "sine", "notes": "A4:0.5 r:0.5", "gate": 1},
        {"instrument": "sine", "notes": "r:2 | C6:1/2 r:3/2", "vol": 4}]})");
    // Four beats of 0.5 s. The windows below rely on this length, so the test stops here if it is
    // wrong.
    ASSERT_NEAR(Seconds(clip), 2.0, 1e-3);
    for (int beat = 0; beat < 4; ++beat) {
        const double t = beat * 0.5;
        // The A4 lasts half a beat, 0.25 s, followed by 0.25 s of rest. Both windows keep 20 ms
        // away from the change, which leaves room for the 1 ms attack and the 10 ms release.
        EXPECT_GT(Rms(clip, t + 0.02, t + 0.23), 0.1) << "beat " << beat << " sounds";
        EXPECT_LT(Rms(clip, t + 0.27, t + 0.5), 0.005) << "the rest after beat " << beat << " is silent";
    }
    // Beat 2 starts at 1.0 s and the C6 lasts 0.25 s. At volume 4 it outweighs the A4 under it, so
    // the zero crossings follow the C6. The A4 still shifts them a little, hence the wide
    // tolerance of 30 Hz.
    EXPECT_NEAR(Frequency(clip, 1.02, 1.2), 1046.5, 30) << "C6 joins the A4 on beat 2";
    EXPECT_NEAR(Frequency(clip, 0.02, 0.23), 440, 5);
}

// At 60 bpm the A4 sounds from 1 s to 2 s and its release runs on to 2.4 s. The same track is
// rendered as a one-shot and as a loop to compare where those last 0.4 s go.
TEST(SynthSound, LoopTailsWrapRoundToTheStart) {
    const std::string ring =
        R"("instruments": {"ring": [{"wave": "sine", "env": {"a": 0.001, "d": 0, "s": 1, "r": 0.4}}]}, "bpm": 60,
           "tracks": [{"instrument": "ring", "notes": "r:1 A4:1", "gate": 1}])";
    const Clip once = Render("{" + ring + "}");
    const Clip loop = Render("{" + ring + R"(, "loop": true})");
    EXPECT_FALSE(once.loop);
    EXPECT_TRUE(loop.loop);
    EXPECT_NEAR(Seconds(once), 2.4, 0.01) << "a one-shot lasts until its last release ends";
    ASSERT_NEAR(Seconds(loop), 2.0, 1e-3) << "a loop lasts exactly its beats";
    EXPECT_GT(Rms(loop, 0, 0.1), 0.1) << "the release that ran past the end sounds at the start";
    // The wrapped release ends at 0.4 s and the next note starts at 1 s, so this stretch must be
    // silent. Sound here would mean a tail that is too long or put in the wrong place.
    EXPECT_LT(Rms(loop, 0.5, 1.0), 0.005);

    // The sample after the last is the first: the step across the join is like any other.
    float biggestStep = 0;
    // The largest step between neighbours anywhere in the clip is the yardstick for the join,
    // since a click there would show as a larger one.
    for (size_t i = 1; i < loop.samples.size(); ++i)
        biggestStep = std::max(biggestStep, std::abs(loop.samples[i] - loop.samples[i - 1]));
    EXPECT_LE(std::abs(loop.samples.front() - loop.samples.back()), biggestStep * 1.01f);
}

// One-shots are scaled to the wanted peak whether they start out far too quiet or far too loud,
// with 0.9 when the description gives none. A clip at volume 0 has nothing to scale and must stay
// at 0. Both ends must be close to zero, even with a zero attack or a cut in mid-note.
TEST(SynthSound, NormalisesAndFadesOneShots) {
    struct Case {
        std::string json;
        double peak;
    };
    const std::vector<Case> cases = {
        {R"({"voices": [{"dur": 0.5, "wave": "sine", "freq": 440, "vol": 0.01}]})", 0.9},
        {R"({"voices": [{"dur": 0.5, "wave": "saw", "freq": 110, "vol": 4}, {"dur": 0.5, "wave": "saw", "freq": 110, "vol": 4}]})",
         0.9},
        {R"({"peak": 0.5, "voices": [{"dur": 0.5, "wave": "noise", "highpass": 2000}]})", 0.5},
        // Cut off mid-note by an explicit length, still no click at the end.
        {R"({"length": 0.25, "voices": [{"dur": 0.5, "wave": "square", "freq": 200, "env": {"a": 0}}]})",
         0.9},
        {R"({"voices": [{"dur": 0.5, "wave": "sine", "freq": 440, "vol": 0}]})", 0},
    };
    for (const Case& c : cases) {
        for (int rate : {22050, 44100}) {
            const Clip clip = Render(c.json, rate);
            ASSERT_FALSE(clip.samples.empty());
            EXPECT_NEAR(Peak(clip), c.peak, 1e-3) << c.json;
            EXPECT_LT(std::abs(clip.samples.front()), 1e-3) << c.json;
            EXPECT_LT(std::abs(clip.samples.back()), 1e-3) << c.json;
        }
    }
    // Picks the case with the explicit length by its position, so the order of the table matters.
    // Its note lasts 0.5 s but the clip must stop at 0.25 s.
    const Clip cut = Render(cases[3].json);
    EXPECT_NEAR(Seconds(cut), 0.25, 1e-3);

    const std::string noisy =
        R"({"voices": [{"dur": 0.3, "wave": "noise"}, {"dur": 0.3, "wave": "noise", "lowpass": 500}]})";
    // Compared sample for sample, with no tolerance. This holds only if the noise starts from the
    // same state in each render, also when two noise voices play together.
    EXPECT_EQ(Render(noisy).samples, Render(noisy).samples) << "rendering is repeatable";
}

// A streamed clip gives RenderClip's samples in whatever blocks it is read: loops go round for
// ever, their tails wrapping over their start from the first pass (even tails longer than a pass),
// one-shots end with silence, and every playing of a source starts at its beginning.
TEST(SynthStream, GivesTheRenderedSamplesInAnyBlocks) {
    std::ifstream menu(std::string(SHORTORDER_SOURCE_DIR) + "/content/audio/music_menu.json");
    std::stringstream shipped;
    shipped << menu.rdbuf();
    struct Case {
        const char* what;
        std::string json;
    };
    // The second case has beats of 0.25 s, so its loop lasts 0.5 s while a release lasts 1.5 s.
    // Each note's tail is thus spread over several passes, and the clip has to contain the sum of
    // them.
    const std::vector<Case> cases = {
        {"shipped music", shipped.str()},
        {"tails longer than the loop",
         R"({"loop": true, "bpm": 240, "instruments": {"pad": [
              {"wave": "saw", "env": {"a": 0.01, "d": 0.1, "s": 0.5, "r": 1.5}, "lowpass": 900,
               "lowpassEnv": 2, "vibrato": {"rate": 5, "depth": 0.3}},
              {"wave": "noise", "vol": 0.2, "env": {"a": 0.001, "d": 0.05, "s": 0, "r": 0.8}, "highpass": 2000}]},
            "tracks": [{"instrument": "pad", "notes": "C4:1 G4+E4:1"}]})"},
        {"one-shot with a glide",
         R"({"voices": [{"dur": 0.2, "wave": "square", "freq": "A3", "to": "A4", "env": {"r": 0.1}},
                        {"start": 0.05, "dur": 0.1, "wave": "triangle", "freq": 880}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole clip rendered in one go is the reference. The stream has to match its floats
        // exactly, scaling included.
        const Clip clip = Render(c.json);
        ASSERT_FALSE(clip.samples.empty());
        std::shared_ptr<const so::synth::StreamSource> source;
        std::string error;
        ASSERT_TRUE(so::synth::OpenStream(c.json, 44100, source, error)) << error;
        EXPECT_EQ(source->loop(), clip.loop);
        ASSERT_EQ(source->length(), clip.samples.size());
        const size_t total = clip.samples.size();
        // Two and a half passes take a loop across its join twice and stop in the middle of a
        // pass. A one-shot is read 3000 samples beyond its end to see what follows it.
        const size_t reading = clip.loop ? total * 5 / 2 : total + 3000;
        std::unique_ptr<so::synth::Stream> stream = source->Play();
        std::vector<float> block(5000);
        // The first block is a single sample. Here wrong counts the differing samples, which gives
        // one failure at the end and not a message for each of them.
        size_t at = 0, size = 1, wrong = 0, given = 0;
        while (at < reading) {
            const size_t n = std::min(reading - at, size);
            // Read returns how many samples came from the clip, which can be fewer than asked for,
            // and the running sum is checked after the loop.
            given += stream->Read(block.data(), n);
            for (size_t i = 0; i < n; ++i) {
                const size_t k = at + i;
                // A loop's reference index goes round with the remainder. Beyond the end of a
                // one-shot the block must hold zeros, so Read has to fill the rest of the buffer
                // and not leave old samples there.
                const float want = clip.loop ? clip.samples[k % total] : k < total ? clip.samples[k] : 0.0f;
                wrong += block[i] != want;
            }
            at += n;
            // The sizes run 1, 11, 81, 571, 4001, 3016 and so on. The remainder keeps them between
            // 1 and 4999, so a block always fits the 5000 floats of the buffer and the loop always
            // moves on.
            size = (size * 7 + 3) % 4999 + 1; // blocks of every size, across note starts and the wrap
        }
        EXPECT_EQ(wrong, 0u);
        // A loop fills each request completely. A one-shot counts just its own samples, not the
        // silence after them.
        EXPECT_EQ(given, clip.loop ? reading : total);
        // Another playing of the same source starts from the beginning.
        std::unique_ptr<so::synth::Stream> again = source->Play();
        // The first stream still exists and has read far ahead, so this also shows that the
        // position belongs to the playing and not to the shared source.
        ASSERT_EQ(again->Read(block.data(), 100), 100u);
        EXPECT_TRUE(std::equal(block.begin(), block.begin() + 100, clip.samples.begin()));
    }
    // A bad description is refused with the renderer's message.
    std::shared_ptr<const so::synth::StreamSource> none;
    std::string streamError, renderError;
    Clip unused;
    EXPECT_FALSE(
        so::synth::OpenStream(R"({"voices": [{"dur": 1, "wave": "hum"}]})", 44100, none, streamError));
    EXPECT_FALSE(RenderClip(R"({"voices": [{"dur": 1, "wave": "hum"}]})", 44100, unused, renderError));
    EXPECT_EQ(streamError, renderError);
    // A refused description must leave the caller's pointer empty.
    EXPECT_EQ(none, nullptr);
}

// Writes a short clip and reads the file back byte by byte, checking header fields at their fixed
// offsets and then the samples.
TEST(SynthWav, WritesPcm16Mono) {
    Clip clip;
    clip.sampleRate = 22050;
    clip.samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f};
    // The random part of the name keeps test runs that share the temporary folder from overwriting
    // each other's file.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("synth_test_" + std::to_string(std::random_device{}()) + ".wav");
    std::string error;
    ASSERT_TRUE(so::synth::WriteWav(path.string(), clip, error)) << error;
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses round the first iterator keep the line from being read as a function
    // declaration.
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file is removed before the checks on its bytes, so a failing check leaves nothing
    // behind.
    std::filesystem::remove(path);
    ASSERT_EQ(b.size(), 44u + 2 * clip.samples.size());
    // Puts the little-endian bytes together by hand, so the result does not depend on the byte
    // order of the machine that runs the test.
    auto u32 = [&](size_t at) {
        return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 |
               uint32_t{b[at + 3]} << 24;
    };
    // The cast brings back the sign: bytes 00 C0 make 0xC000, which becomes -16384.
    auto i16 = [&](size_t at) { return static_cast<int16_t>(b[at] | b[at + 1] << 8); };
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    // The RIFF size leaves out the tag and the size field itself. Six samples make a file of 56
    // bytes, so it holds 48.
    EXPECT_EQ(u32(4), b.size() - 8);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(i16(20), 1) << "PCM";
    EXPECT_EQ(i16(22), 1) << "mono";
    EXPECT_EQ(u32(24), 22050u);
    // Bytes per second: 22050 samples of 2 bytes on one channel.
    EXPECT_EQ(u32(28), 44100u) << "byte rate";
    EXPECT_EQ(i16(34), 16) << "bits";
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    EXPECT_EQ(u32(40), 12u);
    // Full scale is 32767 in both directions, so -1 gives -32767 and not -32768. Half of it is
    // 16383.5 and must round away from zero to 16384 on either side. The 2.0 is clamped to full
    // scale.
    const std::vector<int> expected = {0, 16384, -16384, 32767, -32767, 32767};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(i16(44 + 2 * i), expected[i]) << "sample " << i;

    // The folder does not exist, so the file cannot be opened, and the message has to name the
    // path.
    EXPECT_FALSE(so::synth::WriteWav("/nonexistent-synth-dir/x.wav", clip, error));
    EXPECT_NE(error.find("/nonexistent-synth-dir/x.wav"), std::string::npos) << error;
}

// Infinities become 0 like NaN and are not clamped to full scale. The same clip then goes through
// WriteWav, whose file must equal the bytes of WavImage.
TEST(SynthWav, SamplesThatAreNotNumbersAreSilenceAndTheFileIsTheImage) {
    Clip clip;
    clip.sampleRate = 8000;
    clip.samples = {std::nanf(""), INFINITY, -INFINITY, 0.25f};
    const std::vector<uint8_t> b = so::synth::WavImage(clip);
    ASSERT_EQ(b.size(), 44u + 2 * clip.samples.size());
    auto i16 = [&](size_t at) { return static_cast<int16_t>(b[at] | b[at + 1] << 8); };
    const std::vector<int> expected = {0, 0, 0, 8192};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(i16(44 + 2 * i), expected[i]) << "sample " << i;

    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("synth_test_" + std::to_string(std::random_device{}()) + ".wav");
    std::string error;
    ASSERT_TRUE(so::synth::WriteWav(path.string(), clip, error)) << error;
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    EXPECT_EQ(file, b);
}

// Ties the clips in the content folder to a table of intended lengths and loop flags, in both
// directions: a listed clip must exist, and a clip without an entry fails the test. Adding,
// renaming or removing a clip therefore means changing the table too.
TEST(SynthShippedClips, RenderWithTheirIntendedShape) {
    struct Intended {
        double minSeconds, maxSeconds;
        bool loop;
    };
    const std::map<std::string, Intended> intended = {
        {"button", {0.06, 0.1, false}},         {"gameplay_click", {0.05, 0.09, false}},
        {"cooker_done", {0.4, 0.6, false}},     {"cooker_burned", {0.5, 0.7, false}},
        {"order_cart_open", {0.2, 0.3, false}}, {"customer_served", {0.5, 0.7, false}},
        {"level_start", {0.8, 1.2, false}},     {"level_complete", {1.7, 2.3, false}},
        {"level_fail", {1.4, 1.8, false}},      {"trash_bin", {0.3, 0.5, false}},
        {"music_menu", {16, 24, true}},         {"music_gameplay", {16, 24, true}},
        {"refused", {0.15, 0.3, false}},        {"walk_out", {0.5, 0.7, false}},
        {"diamond", {0.35, 0.6, false}},        {"star", {0.25, 0.45, false}},
    };
    const std::filesystem::path dir = std::filesystem::path(SHORTORDER_SOURCE_DIR) / "content" / "audio";
    std::map<std::string, std::string> shipped;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // Keyed by the file name without its extension, which is the name used in the table above.
        shipped[entry.path().stem().string()] = text.str();
    }
    for (const auto& [name, shape] : intended)
        EXPECT_TRUE(shipped.count(name)) << name << " is missing from " << dir;

    for (const auto& [name, text] : shipped) {
        SCOPED_TRACE(name);
        auto it = intended.find(name);
        ASSERT_NE(it, intended.end()) << "add the intended shape of " << name << " to this test";
        const Intended& shape = it->second;
        // The last argument turns exceptions off, so a malformed file gives a discarded value that
        // the next line can report under the clip's name.
        const auto doc = nlohmann::json::parse(text, nullptr, false);
        ASSERT_FALSE(doc.is_discarded());
        EXPECT_TRUE(doc.contains("about") && doc["about"].is_string() &&
                    !doc["about"].get<std::string>().empty())
            << "say what the sound is in \"about\"";

        // Length, level and clean ends must hold at either rate, since a clip is described in
        // seconds and not in samples.
        for (int rate : {22050, 44100}) {
            SCOPED_TRACE(rate);
            Clip clip;
            std::string error;
            ASSERT_TRUE(RenderClip(text, rate, clip, error)) << error;
            ASSERT_EQ(clip.sampleRate, rate);
            EXPECT_EQ(clip.loop, shape.loop);
            const double seconds = Seconds(clip);
            EXPECT_GE(seconds, shape.minSeconds);
            EXPECT_LE(seconds, shape.maxSeconds);
            EXPECT_GT(Rms(clip, 0, seconds), 0.05) << "too quiet";
            EXPECT_LE(Peak(clip), 1.0);
            EXPECT_GE(Peak(clip), 0.5) << "not normalised";
            const std::vector<float>& s = clip.samples;
            EXPECT_LT(std::abs(s.front()), 0.02) << "starts with a click";
            EXPECT_LT(std::abs(s.back()), 0.02) << "ends with a click";
            if (shape.loop) {
                // The step from the last sample to the first is no bigger than the steps
                // around it: no click where the loop joins.
                const size_t n = s.size(), near = static_cast<size_t>(rate / 50);
                // Starts at 0.01 so that a join in an almost silent passage may still have a small
                // step. The loop then raises it to the largest step within 20 ms of either end,
                // which is 882 samples at 44100 Hz.
                float around = 0.01f;
                for (size_t i = 1; i < near; ++i)
                    around = std::max({around, std::abs(s[i] - s[i - 1]), std::abs(s[n - i] - s[n - i - 1])});
                EXPECT_LE(std::abs(s[0] - s[n - 1]), around) << "the loop jumps where it joins";
            }
        }
    }
}

} // namespace

// Puts finite samples out of range next to NaN and infinities in one image: 2 and -2 are held at
// full scale, while the last three become 0.
TEST(SynthWav, TheImageClampsSamplesAndSilencesWhatIsNotANumber) {
    so::synth::Clip clip;
    clip.sampleRate = 8000;
    clip.samples = {0.5f, 2.0f, -2.0f, std::nanf(""), INFINITY, -INFINITY};
    std::vector<uint8_t> wav = so::synth::WavImage(clip);
    ASSERT_EQ(wav.size(), 44u + 2 * clip.samples.size());
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
    // Sample i starts right after the 44-byte header at 44 + 2 * i, low byte first.
    auto sample = [&](size_t i) { return static_cast<int16_t>(wav[44 + 2 * i] | (wav[45 + 2 * i] << 8)); };
    const int16_t want[] = {16384, 32767, -32767, 0, 0, 0};
    for (size_t i = 0; i < clip.samples.size(); ++i) EXPECT_EQ(sample(i), want[i]) << "sample " << i;
}
