// Parses and checks clip descriptions (format: SynthModel.h) and writes WAV files. Uses no
// exceptions of its own, so it behaves the same where exception catching is switched off.
#include "platform/synth/Synth.h"
#include "platform/synth/SynthModel.h"

#include "platform/Json.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string_view>

namespace so::synth {
namespace {

using json = JsonValue;
using namespace detail;

// Turns JSON text into a checked Description, and that into sound: either a whole Clip, or a
// StreamSource whose Streams mix it piece by piece as they are read. Parser goes through the JSON
// in a fixed order, since notes refer to instruments by index and tracks need the tempo. The first
// failed check writes its message and false is passed up to the caller. OpenStream and RenderClip
// clear error before they start, and hand over their result only when everything has succeeded. A
// finished Clip can then be laid out as WAV bytes and written to disk.
constexpr size_t kMaxText = 1 << 20;     // bytes of description
constexpr double kMaxLength = 60;        // seconds of clip
constexpr size_t kMaxNotes = 20000;      // sounding notes in one clip
constexpr double kMaxWork = 3000;        // seconds of layer sound rendered for one clip
constexpr double kMinBeats = 1.0 / 64;   // shortest step in a track
constexpr double kMiddleC = 261.6255653; // what "x" plays on an instrument without fixed pitch

using Keys = std::initializer_list<std::string_view>;
const Keys kLayerKeys = {"wave",     "vol",     "ratio",      "detune", "fixed",    "env",    "bend",
                         "bendTime", "lowpass", "lowpassEnv", "q",      "highpass", "vibrato"};
// The keys that Sound reads; kLayerKeys is the same list with vol and fixed added. Voices refuses
// these beside an instrument, so a key added to Sound belongs here, in kLayerKeys and in the list
// inside Voices.
const Keys kSoundKeys = {"wave",    "ratio",      "detune", "env",      "bend",   "bendTime",
                         "lowpass", "lowpassEnv", "q",      "highpass", "vibrato"};

std::string Num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}

std::string Join(Keys keys) {
    std::string s;
    for (std::string_view k : keys) {
        if (!s.empty()) s += ", ";
        s += k;
    }
    return s;
}

bool Contains(Keys keys, std::string_view k) { return std::find(keys.begin(), keys.end(), k) != keys.end(); }

// Note names: a letter A-G, an optional # or b, an octave 0-9 ("C4" is middle C).
bool NoteFrequency(std::string_view s, double& freq) {
    // Semitones above C. Octaves start at C, so A and B, though first in the alphabet, are the
    // highest notes of their octave.
    static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (s.size() < 2 || s.size() > 3 || s[0] < 'A' || s[0] > 'G') return false;
    int semi = kSemitone[s[0] - 'A'];
    size_t i = 1;
    // In "Bb2" the first letter is the note and the second the flat. The index moves on only past
    // an accidental, so the next check can insist that exactly one digit is left; "Bb" alone fails
    // there.
    if (s[i] == '#' || s[i] == 'b') semi += s[i++] == '#' ? 1 : -1;
    if (i + 1 != s.size() || s[i] < '0' || s[i] > '9') return false;
    // C4 gives 12 * 5 + 0 = 60 and A4 gives 69, which the next line maps to 440 Hz. Cb4 gives 59,
    // the same pitch as B3.
    int midi = 12 * (s[i] - '0' + 1) + semi;
    freq = 440.0 * std::exp2((midi - 69) / 12.0);
    return true;
}

// Beats: "2", "0.5" or "2/3".
bool ParseBeats(std::string_view s, double& beats) {
    // Reads a run of one to six digits from i on and leaves i after it. An empty run fails, so
    // ".5", "1." and "1/" are refused.
    auto digits = [&](size_t& i, double& v, double& scale) {
        size_t from = i;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
            v = v * 10 + (s[i] - '0');
            scale *= 10;
        }
        return i > from && i - from <= 6;
    };
    size_t i = 0;
    double whole = 0, scale = 1;
    if (!digits(i, whole, scale)) return false;
    if (i < s.size() && s[i] == '.') {
        double frac = 0, fscale = 1;
        ++i;
        if (!digits(i, frac, fscale)) return false;
        // For "0.5", frac is 5 and fscale 10. A fraction may follow a decimal, so "1.5/2" is 0.75
        // beats.
        whole += frac / fscale;
    }
    if (i < s.size() && s[i] == '/') {
        double den = 0;
        ++i;
        if (!digits(i, den, scale) || den == 0) return false;
        whole /= den;
    }
    // Written before the check for trailing text, so the caller must look at the result before
    // using beats.
    beats = whole;
    return i == s.size();
}

// One step of a track: a rest (no pitches) or pitches sounding together.
struct Step {
    double beats = 0;
    // In Hz, with -1 standing for "x"; Tracks replaces that with middle C when it makes the notes.
    std::vector<double> freqs;
};

// Fills a Description from the JSON tree, checking each value as it goes. Messages carry the path
// of the value at fault, such as $.tracks[0].gate. One Parser serves one description: the
// instrument names it gathers are not cleared, and they are indexes into that description's
// instruments.
class Parser {
public:
    explicit Parser(std::string& error) : error_(error) {}

    // Returns false so that a check can fail and return in one statement. Only the first message
    // is kept, so error_ must be empty when parsing starts or the new reason would be lost.
    bool Fail(const std::string& path, const std::string& what) {
        if (error_.empty()) error_ = path + ": " + what;
        return false;
    }

    // Refuses unknown keys, so that a misspelt one is reported instead of being passed over. The
    // readers that follow look up only the keys they know and would not notice it.
    bool Object(const json& j, const std::string& path, Keys allowed) {
        if (!j.IsObject()) return Fail(path, "expected an object with keys from " + Join(allowed));
        for (const std::string& key : j.Keys())
            if (!Contains(allowed, key))
                return Fail(path + "." + key, "unknown key; expected one of " + Join(allowed));
        return true;
    }

    // An optional number in [lo, hi] (required when required is set); absent leaves out alone.
    bool Number(const json& obj, const std::string& path, const char* key, double lo, double hi, double& out,
                bool required = false) {
        const json* it = obj.Find(key);
        const std::string range = "expected a number from " + Num(lo) + " to " + Num(hi);
        if (!it) return required ? Fail(path + "." + key, range) : true;
        if (!it->IsNumber()) return Fail(path + "." + key, range);
        double v = it->Number();
        // Written as a negated range so that NaN, which fails both comparisons, is refused too.
        if (!(v >= lo && v <= hi)) return Fail(path + "." + key, range);
        // Reached only when every check has passed, so after a failure, as with an absent key, the
        // caller's default still stands.
        out = v;
        return true;
    }

    // An absent key leaves out alone, and callers use 0 to mean "not given", which no accepted
    // pitch can equal. Note names need no range check: they run from Cb0, about 15.4 Hz, to B#9,
    // about 16744 Hz, inside the range allowed for numbers.
    bool Pitch(const json& obj, const std::string& path, const char* key, double& out) {
        const json* it = obj.Find(key);
        if (!it) return true;
        const std::string what = "expected a frequency from 10 to 20000 Hz or a note name like C4, F#3, Bb2";
        if (it->IsNumber()) {
            double v = it->Number();
            if (!(v >= 10 && v <= 20000)) return Fail(path + "." + key, what);
            out = v;
            return true;
        }
        if (!it->IsString() || !NoteFrequency(it->String(), out)) return Fail(path + "." + key, what);
        return true;
    }

    // Reads the keys shared by instrument layers and voices that describe their own sound. It does
    // not look for unknown keys, so callers run Object first, and vol and fixed are left to
    // Instruments.
    bool Sound(const json& j, const std::string& path, Layer& l) {
        const json* wave = j.Find("wave");
        // The index found here is cast to Wave, so this order has to match the enumerators, and
        // the loop's bound has to match the number of names.
        static const char* kWaves[] = {"sine", "square", "triangle", "saw", "noise"};
        int w = -1;
        if (wave && wave->IsString())
            for (int i = 0; i < 5; ++i)
                if (wave->String() == kWaves[i]) w = i;
        if (w < 0) return Fail(path + ".wave", "expected one of sine, square, triangle, saw, noise");
        l.wave = static_cast<Wave>(w);
        if (!Number(j, path, "ratio", 0.01, 32, l.ratio) ||
            !Number(j, path, "detune", -1200, 1200, l.detune) || !Number(j, path, "bend", -48, 48, l.bend) ||
            !Number(j, path, "bendTime", 0.001, 10, l.bendTime) ||
            !Number(j, path, "lowpass", 20, 20000, l.lowpass) ||
            !Number(j, path, "lowpassEnv", 0, 32, l.lowpassEnv) || !Number(j, path, "q", 0.5, 20, l.q) ||
            !Number(j, path, "highpass", 20, 20000, l.highpass))
            return false;
        if (const json* env = j.Find("env"); env) {
            const std::string p = path + ".env";
            if (!Object(*env, p, {"a", "d", "s", "r"}) || !Number(*env, p, "a", 0, 10, l.env.attack) ||
                !Number(*env, p, "d", 0, 10, l.env.decay) || !Number(*env, p, "s", 0, 1, l.env.sustain) ||
                !Number(*env, p, "r", 0, 10, l.env.release))
                return false;
        }
        if (const json* vib = j.Find("vibrato"); vib) {
            const std::string p = path + ".vibrato";
            // Both parts are required once vibrato is present, while each part of env may be left
            // out and keeps its default.
            if (!Object(*vib, p, {"rate", "depth"}) ||
                !Number(*vib, p, "rate", 0.1, 20, l.vibratoRate, true) ||
                !Number(*vib, p, "depth", 0, 12, l.vibratoDepth, true))
                return false;
        }
        return true;
    }

    // Must run before Voices and Tracks, which look up the names stored here. Names are held to a
    // small set of characters because they become part of the paths in messages.
    bool Instruments(const json& j, Description& d) {
        if (!j.IsObject()) return Fail("$.instruments", "expected an object of name: [layer, ...]");
        for (size_t m = 0; m < j.size(); ++m) {
            const std::string& name = j.Keys()[m];
            const json* it = &j[m];
            bool good = !name.empty() && name.size() <= 40;
            for (char c : name)
                good = good && (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-');
            if (!good) return Fail("$.instruments", "expected instrument names of letters, digits, _ or -");
            const std::string path = "$.instruments." + name;
            if (!it->IsArray() || it->empty() || it->size() > 16)
                return Fail(path, "expected an array of 1 to 16 layers");
            Instrument inst;
            for (size_t i = 0; i < it->size(); ++i) {
                const json& lj = (*it)[i];
                const std::string p = path + "[" + std::to_string(i) + "]";
                Layer l;
                if (!Object(lj, p, kLayerKeys) || !Sound(lj, p, l) || !Number(lj, p, "vol", 0, 4, l.vol))
                    return false;
                double fixed = 0;
                if (!Pitch(lj, p, "fixed", fixed)) return false;
                l.fixed = fixed;
                inst.push_back(l);
            }
            // The size before the push is the index the instrument is about to get.
            names_[name] = static_cast<int>(d.instruments.size());
            d.instruments.push_back(std::move(inst));
        }
        return true;
    }

    // Turns a name into an index into Description's instruments. A missing key, a value that is
    // not a string and an unknown name all end in the same message, which lists the known names in
    // the map's sorted order.
    bool InstrumentRef(const json& obj, const std::string& path, int& index) {
        const json* v = obj.Find("instrument");
        auto it = v && v->IsString() ? names_.find(v->String()) : names_.end();
        if (it == names_.end()) {
            std::string known;
            for (const auto& [name, i] : names_) known += (known.empty() ? "" : ", ") + name;
            return Fail(path + ".instrument",
                        "expected the name of an instrument in $.instruments" +
                            (known.empty() ? std::string(" (there are none)") : " (" + known + ")"));
        }
        index = it->second;
        return true;
    }

    // Each voice becomes one note. It either names an instrument or describes a single layer of
    // its own, for which a new instrument is made, so that every note refers to an instrument in
    // the same way.
    bool Voices(const json& j, Description& d) {
        if (!j.IsArray()) return Fail("$.voices", "expected an array of voices");
        Keys keys = {"start",      "dur",     "freq",       "to",     "glide",    "vol",
                     "instrument", "wave",    "ratio",      "detune", "env",      "bend",
                     "bendTime",   "lowpass", "lowpassEnv", "q",      "highpass", "vibrato"};
        for (size_t i = 0; i < j.size(); ++i) {
            const json& v = j[i];
            const std::string path = "$.voices[" + std::to_string(i) + "]";
            Note n;
            // Zero marks a missing freq until the check further down; Pitch never produces it.
            n.freq = 0;
            if (!Object(v, path, keys) || !Number(v, path, "start", 0, kMaxLength, n.start) ||
                !Number(v, path, "dur", 0.001, kMaxLength, n.gate, true) ||
                !Number(v, path, "vol", 0, 4, n.vol) || !Pitch(v, path, "freq", n.freq) ||
                !Pitch(v, path, "to", n.glideTo) || !Number(v, path, "glide", 0.001, kMaxLength, n.glideTime))
                return false;
            bool pitched = true;
            if (v.Has("instrument")) {
                // An instrument already fixes the sound, so a sound key beside it is an error
                // rather than an override.
                for (const std::string& key : v.Keys())
                    if (Contains(kSoundKeys, key))
                        return Fail(path + "." + key, "expected no sound keys beside instrument");
                if (!InstrumentRef(v, path, n.instrument)) return false;
            } else {
                Layer l;
                if (!Sound(v, path, l)) return false;
                pitched = l.wave != Wave::Noise;
                // The voice's own instrument goes on the end, which keeps earlier indexes right.
                // It is not entered in names_, so no other voice or track can refer to it.
                n.instrument = static_cast<int>(d.instruments.size());
                d.instruments.push_back({l});
            }
            // A voice with its own tonal wave must say its pitch. Noise, or a named instrument,
            // falls back to middle C.
            if (n.freq == 0) {
                if (pitched && !v.Has("instrument"))
                    return Fail(path + ".freq", "expected a frequency in Hz or a note name like C4");
                n.freq = kMiddleC;
            }
            if (v.Has("glide") && !v.Has("to"))
                return Fail(path + ".glide", "expected only beside to (the pitch to glide to)");
            // A given glide is at least 0.001, so zero means it was left out and the glide takes
            // the whole dur: 2 seconds for a voice of 2.
            if (n.glideTo > 0 && n.glideTime == 0) n.glideTime = n.gate;
            d.notes.push_back(n);
        }
        return true;
    }

    // Appends to steps, so Tracks can call it line by line and get one continuous track.
    // "C4+E4:1/2" becomes one step of 0.5 beats with two pitches. An empty text succeeds and adds
    // nothing; Tracks checks for that.
    bool Notes(const std::string& text, const std::string& path, std::vector<Step>& steps) {
        size_t pos = 0, count = 0;
        while (true) {
            pos = text.find_first_not_of(" \t\r\n", pos);
            if (pos == std::string::npos) return true;
            size_t end = text.find_first_of(" \t\r\n", pos);
            if (end == std::string::npos) end = text.size();
            std::string_view token(text.data() + pos, end - pos);
            pos = end;
            ++count;
            // A bar line is only for the reader of the notes, but it has been counted, so token
            // numbers in messages match what one counts in the text.
            if (token == "|") continue;
            const std::string where = path + ": token " + std::to_string(count) + " \"" +
                                      std::string(token.substr(0, 24)) + "\": expected ";
            size_t colon = token.rfind(':');
            Step step;
            if (colon == std::string_view::npos || !ParseBeats(token.substr(colon + 1), step.beats))
                return FailLine(where + "NOTE:BEATS with beats like 1, 0.5 or 2/3");
            // This also refuses zero beats, such as "C4:0", so each step moves the track forward.
            if (step.beats < kMinBeats || step.beats > 64) return FailLine(where + "beats from 1/64 to 64");
            std::string_view pitches = token.substr(0, colon);
            if (pitches != "r") {
                while (true) {
                    size_t plus = pitches.find('+');
                    // With no plus left, the length is npos and the view takes the rest. A
                    // dangling plus, as in "C4+", leaves an empty pitch that NoteFrequency
                    // refuses.
                    std::string_view p = pitches.substr(0, plus);
                    double f = 0;
                    if (p == "x")
                        f = -1; // the instrument's own pitch
                    else if (!NoteFrequency(p, f))
                        return FailLine(where + "a note like C4, F#3, Bb2 (chords C4+E4), x or r");
                    step.freqs.push_back(f);
                    if (plus == std::string_view::npos) break;
                    pitches = pitches.substr(plus + 1);
                }
            }
            steps.push_back(std::move(step));
        }
    }

    // Like Fail, for messages from Notes that already hold the path and token.
    bool FailLine(const std::string& line) {
        if (error_.empty()) error_ = line;
        return false;
    }

    // Works in two passes, because the longest track sets the length of the music and is known
    // only once all are read. The second pass repeats shorter tracks to fill that length and turns
    // their steps into notes.
    bool Tracks(const json& j, double bpm, Description& d, double& loopBeats) {
        if (!j.IsArray()) return Fail("$.tracks", "expected an array of tracks");
        struct Track {
            std::vector<Step> steps;
            double beats = 0, vol = 1, gate = 0.9;
            int instrument = 0;
            std::string path;
        };
        std::vector<Track> tracks;
        for (size_t i = 0; i < j.size(); ++i) {
            const json& t = j[i];
            Track tr;
            tr.path = "$.tracks[" + std::to_string(i) + "]";
            if (!Object(t, tr.path, {"instrument", "notes", "vol", "gate"}) ||
                !Number(t, tr.path, "vol", 0, 4, tr.vol) || !Number(t, tr.path, "gate", 0.05, 1, tr.gate) ||
                !InstrumentRef(t, tr.path, tr.instrument))
                return false;
            const json* notes = t.Find("notes");
            const std::string np = tr.path + ".notes";
            const char* what = "expected a string of NOTE:BEATS tokens (or an array of them)";
            if (!notes) return Fail(np, what);
            if (notes->IsString()) {
                if (!Notes(notes->String(), np, tr.steps)) return false;
            } else if (notes->IsArray()) {
                for (size_t k = 0; k < notes->size(); ++k) {
                    const json& line = (*notes)[k];
                    const std::string lp = np + "[" + std::to_string(k) + "]";
                    if (!line.IsString()) return Fail(lp, what);
                    if (!Notes(line.String(), lp, tr.steps)) return false;
                }
            } else {
                return Fail(np, what);
            }
            for (const Step& s : tr.steps) tr.beats += s.beats;
            // Also keeps the division by the track's beats below from being one by zero.
            if (tr.beats <= 0) return Fail(np, "expected at least one note or rest");
            loopBeats = std::max(loopBeats, tr.beats);
            tracks.push_back(std::move(tr));
        }
        // Seconds per beat: 0.5 at 120 bpm. Parse requires bpm when there are tracks, so it is not
        // zero here.
        const double spb = 60 / bpm;
        if (loopBeats * spb > kMaxLength)
            return Fail("$.tracks", "expected at most " + Num(kMaxLength) + " s of music, got " +
                                        Num(loopBeats * spb) + " s");
        for (const Track& tr : tracks) {
            const double reps = loopBeats / tr.beats;
            const long whole = std::lround(reps);
            // Against a longest track of 16 beats, one of 4 plays 4 times, while one of 3 gives
            // 5.33 and is refused. The tolerance allows for rounding in sums of lengths like 2/3.
            if (std::abs(reps - static_cast<double>(whole)) > 1e-6)
                return Fail(tr.path + ".notes",
                            "expected a length that fits a whole number of times into the "
                            "longest track's " +
                                Num(loopBeats) + " beats, got " + Num(tr.beats));
            for (long r = 0; r < whole; ++r) {
                // Worked out afresh for each repeat, so rounding from adding up the steps does not
                // build up from one repeat to the next.
                double beat = static_cast<double>(r) * tr.beats;
                for (const Step& s : tr.steps) {
                    for (double f : s.freqs) {
                        // Notes made by Voices are already in d.notes and count towards the limit.
                        // It is checked before each push, so a short track repeated many times
                        // cannot grow the list past it.
                        if (d.notes.size() >= kMaxNotes)
                            return Fail("$.tracks",
                                        "expected at most " + std::to_string(kMaxNotes) + " notes");
                        Note n;
                        n.start = beat * spb;
                        // The note sounds for a part of its step: one beat at 120 bpm with gate
                        // 0.9 is held for 0.45 s, and the next step still starts at 0.5 s.
                        n.gate = s.beats * spb * tr.gate;
                        n.freq = f > 0 ? f : kMiddleC;
                        n.vol = tr.vol;
                        n.instrument = tr.instrument;
                        d.notes.push_back(n);
                    }
                    // Outside the loop over pitches, so a chord's notes start together and a rest,
                    // which has none, still takes up its time.
                    beat += s.beats;
                }
            }
        }
        return true;
    }

    // The order matters: bpm is read before Tracks divides by it, and instruments before the
    // voices and tracks that name them. The totals at the end need all the notes.
    bool Parse(const json& j, Description& d) {
        if (!Object(j, "$", {"about", "loop", "bpm", "length", "peak", "instruments", "voices", "tracks"}))
            return false;
        if (const json* about = j.Find("about"); about && !about->IsString())
            return Fail("$.about", "expected a string");
        if (const json* loop = j.Find("loop"); loop) {
            if (!loop->IsBool()) return Fail("$.loop", "expected true or false");
            d.loop = loop->Bool();
        }
        double length = 0, bpm = 0;
        if (!Number(j, "$", "length", 0.001, kMaxLength, length) ||
            !Number(j, "$", "peak", 0.01, 0.95, d.peak))
            return false;
        if (!j.Has("voices") && !j.Has("tracks")) return Fail("$", "expected voices or tracks");
        if (j.Has("tracks") && !Number(j, "$", "bpm", 20, 300, bpm, true)) return false;
        // Without tracks bpm has no effect, but a bad value is still reported.
        if (!j.Has("tracks") && !Number(j, "$", "bpm", 20, 300, bpm)) return false;
        if (const json* it = j.Find("instruments"); it && !Instruments(*it, d)) return false;
        if (const json* it = j.Find("voices"); it && !Voices(*it, d)) return false;
        double loopBeats = 0;
        if (const json* it = j.Find("tracks"); it && !Tracks(*it, bpm, d, loopBeats)) return false;

        double work = 0, end = 0;
        for (const Note& n : d.notes) {
            const Instrument& inst = d.instruments[static_cast<size_t>(n.instrument)];
            // A note goes on sounding after its gate for the longest release among its layers.
            // With a gate of 0.5 s, a release of 0.3 s and two layers, it adds 2 * 0.8 = 1.6 s to
            // the work.
            const double sounding = n.gate + LongestRelease(inst);
            end = std::max(end, n.start + sounding);
            work += sounding * static_cast<double>(inst.size());
        }
        if (work > kMaxWork)
            return Fail("$", "expected at most " + Num(kMaxWork) + " s of sound to render, got " + Num(work));
        // A given length wins; it is at least 0.001, so zero means absent. A loop with tracks
        // lasts exactly its beats, 16 at 120 bpm being 8 s, so that release tails do not push back
        // the repeat. Anything else that is not a loop runs until its last note has died away.
        if (length > 0)
            d.length = length;
        else if (d.loop && loopBeats > 0)
            d.length = loopBeats * 60 / bpm;
        else if (d.loop)
            return Fail("$.length", "expected a number of seconds (a loop without tracks needs one)");
        else
            d.length = end;
        // Needed although start and dur are each limited: a voice may start at 50 s and last 20.
        if (d.length > kMaxLength)
            return Fail("$", "expected a clip of at most " + Num(kMaxLength) + " s, got " + Num(d.length));
        return true;
    }

private:
    // The caller's string, which must outlive the parser.
    std::string& error_;
    std::map<std::string, int> names_;
};

// Messages can quote keys and text from the input, line breaks included, and callers are promised
// a single line.
void OneLine(std::string& s) {
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
}

// Reads and checks a description; false with a one-line error.
bool Describe(const std::string& text, int sampleRate, Description& d, std::string& error) {
    if (sampleRate < 8000 || sampleRate > 192000) {
        error = "sampleRate: expected 8000 to 192000 Hz, got " + std::to_string(sampleRate);
        return false;
    }
    // Checked before parsing, so an oversized text costs no parsing work.
    if (text.size() > kMaxText) {
        error = "$: expected at most 1 MiB of text";
        return false;
    }
    json j;
    std::string syntax;
    if (!ParseJson(text, j, syntax, JsonLimits{kMaxText, 64})) {
        error = "$: expected valid JSON (" + syntax + ")";
        OneLine(error);
        return false;
    }
    // error is still empty here, as Fail needs: the entry points cleared it, and the earlier
    // failures have returned.
    Parser parser(error);
    if (!parser.Parse(j, d)) {
        OneLine(error);
        return false;
    }
    return true;
}

// Runs a synthesising step; where the build has exceptions, one thrown becomes a one-line error.
template <class Step>
bool Guarded(Step step, std::string& error) {
#if defined(__cpp_exceptions)
    try {
        // A step that returns false has already written its own error, and the result passes
        // through unchanged. Only a caught exception reaches the lines after the handlers.
        return step();
    } catch (const std::exception& e) {
        error = std::string("$: could not render: ") + e.what();
    } catch (...) {
        error = "$: could not render";
    }
    OneLine(error);
    return false;
#else
    (void)error;
    return step();
#endif
}

// Builds the clip in a local and moves it out at the end, so a failure or an exception leaves the
// caller's out as it was.
bool Render(const std::string& text, int sampleRate, Clip& out, std::string& error) {
    Description d;
    if (!Describe(text, sampleRate, d, error)) return false;
    Clip clip;
    clip.sampleRate = sampleRate;
    clip.loop = d.loop;
    detail::Render(d, sampleRate, clip.samples);
    out = std::move(clip);
    return true;
}

// Writes the lowest byte first whatever the machine's own order: 0x1234 in 2 bytes becomes 34 12.
// v has 32 bits, so bytes may be at most 4.
void PutLe(std::vector<uint8_t>& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The peak of a description's mix, mixed once a block at a time.
double PeakOf(const Description& d, int sampleRate) {
    Mixer mixer(d, sampleRate);
    double peak = 0;
    float block[1024];
    // Each Mix call carries on where the last one stopped, so a single small block is enough for a
    // clip of any length.
    for (size_t done = 0; done < mixer.length();) {
        const size_t n = std::min(mixer.length() - done, sizeof block / sizeof block[0]);
        mixer.Mix(block, n);
        for (size_t i = 0; i < n; ++i) peak = std::max(peak, static_cast<double>(std::abs(block[i])));
        done += n;
    }
    return peak;
}

} // namespace

StreamSource::~StreamSource() = default;

bool StreamSource::loop() const { return d_->loop; }

// shared_from_this needs the source to be owned by a shared_ptr already, as OpenStream arranges.
// Each Stream holds its source and has a Mixer of its own, so several can play at once from
// different positions.
std::unique_ptr<Stream> StreamSource::Play() const { return std::make_unique<Stream>(shared_from_this()); }

// The mixer is built from source_, since the parameter has been moved from by then. source_ must
// therefore stay declared before mixer_.
Stream::Stream(std::shared_ptr<const StreamSource> source)
    : source_(std::move(source)), mixer_(std::make_unique<Mixer>(*source_->d_, source_->sampleRate_)) {}

Stream::~Stream() = default;

// Returns how many samples Mix gave, and scales only those. The scale was measured over the whole
// clip at opening, so loudness does not change from one read to the next.
size_t Stream::Read(float* out, size_t count) {
    const size_t n = mixer_->Mix(out, count);
    const double scale = source_->scale_;
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<float>(std::clamp(out[i] * scale, -1.0, 1.0));
    return n;
}

bool OpenStream(const std::string& jsonText, int sampleRate, std::shared_ptr<const StreamSource>& out,
                std::string& error) {
    error.clear();
    auto open = [&] {
        auto d = std::make_unique<Description>();
        if (!Describe(jsonText, sampleRate, *d, error)) return false;
        std::shared_ptr<StreamSource> source(new StreamSource());
        // Mixes the whole clip once to measure it, so opening takes work in proportion to the
        // clip's length.
        const double peak = PeakOf(*d, sampleRate);
        // A mix that peaks at 1.8 with a wanted peak of 0.9 gets a scale of 0.5. A silent mix gets
        // 0 instead of a division by zero.
        source->scale_ = peak > 0 ? d->peak / peak : 0;
        source->sampleRate_ = sampleRate;
        // Rounded to whole samples, and at least one: 0.001 s at 44100 Hz is 44.
        source->length_ = static_cast<size_t>(std::max(1L, std::lround(d->length * sampleRate)));
        // Moved last, because the lines above still read d.
        source->d_ = std::move(d);
        out = std::move(source);
        return true;
    };
    return Guarded(open, error);
}

// The error is cleared first because Parser keeps a message that is already there.
bool RenderClip(const std::string& jsonText, int sampleRate, Clip& out, std::string& error) {
    error.clear();
    return Guarded([&] { return Render(jsonText, sampleRate, out, error); }, error);
}

// Lays out a 44-byte header followed by 16-bit mono samples. One second at 44100 Hz has 88200
// bytes of data and makes 88244 bytes in all.
std::vector<uint8_t> WavImage(const Clip& clip) {
    const uint32_t rate = static_cast<uint32_t>(std::max(clip.sampleRate, 0));
    const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
    std::vector<uint8_t> b;
    b.reserve(44 + dataBytes);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out the eight bytes of its own tag and size field, so it is 44 - 8 = 36
    // plus the data.
    PutLe(b, 36 + dataBytes, 4);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLe(b, 16, 4);       // fmt chunk size
    PutLe(b, 1, 2);        // PCM
    PutLe(b, 1, 2);        // mono
    PutLe(b, rate, 4);     // sample rate
    PutLe(b, rate * 2, 4); // byte rate
    PutLe(b, 2, 2);        // block align
    PutLe(b, 16, 2);       // bits per sample
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    PutLe(b, dataBytes, 4);
    for (float s : clip.samples) {
        // NaN would pass through clamp unchanged, and lround has no meaningful result for it.
        const float c = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f; // a lost sample is silence
        // Scaling by 32767 maps -1 and 1 to -32767 and 32767, both within 16 bits. The casts keep
        // the bit pattern, so -1 is stored as FF FF.
        PutLe(b, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0f))), 2);
    }
    return b;
}

bool WriteWav(const std::string& path, const Clip& clip, std::string& error) {
    if (clip.sampleRate <= 0) {
        error = path + ": the clip has no sample rate";
        return false;
    }
    const std::vector<uint8_t> b = WavImage(clip);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot open " + path + " for writing: " + std::strerror(errno);
        return false;
    }
    const bool wrote = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    // Saved at once, since fclose may change errno before the message is made.
    const int savedErrno = errno;
    // Closing flushes what is still buffered, so a full disk may show only here. The file counts
    // as written only if both steps succeed.
    const bool closed = std::fclose(f) == 0;
    if (!wrote || !closed) {
        error = "cannot write " + path + ": " + std::strerror(wrote ? errno : savedErrno);
        return false;
    }
    return true;
}

} // namespace so::synth
