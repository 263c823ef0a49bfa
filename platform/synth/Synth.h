// A small software synthesiser: renders the game's sound effects and music from the
// descriptions in content/audio/*.json (the format is described in SynthModel.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace so::synth {

// A rendered mono clip: samples in [-1, 1].
struct Clip {
    int sampleRate = 0;
    bool loop = false; // music pieces loop seamlessly
    std::vector<float> samples;
};

// Parses a clip description (the JSON text of content/audio/NAME.json) and renders it at
// sampleRate. On malformed or invalid input returns false and sets error to one line that
// names the JSON path and what was expected (e.g. "$.voices[2].wave: expected one of sine,
// square, triangle, saw, noise"); never throws, never crashes.
bool RenderClip(const std::string& jsonText, int sampleRate, Clip& out, std::string& error);

namespace detail {
struct Description;
class Mixer;
} // namespace detail

class Stream;

// A clip to be synthesised as it plays, a block at a time: its description parsed and its level
// worked out (by mixing it once), so that a long clip such as a piece of music never has to be
// held whole. Any number of streams may play it at once.
class StreamSource : public std::enable_shared_from_this<StreamSource> {
public:
    ~StreamSource();
    bool loop() const;
    int sampleRate() const { return sampleRate_; }
    size_t length() const { return length_; } // samples of one pass
    // A stream playing the clip from its start.
    std::unique_ptr<Stream> Play() const;

private:
    friend bool OpenStream(const std::string&, int, std::shared_ptr<const StreamSource>&, std::string&);
    friend class Stream;
    StreamSource() = default;
    std::unique_ptr<detail::Description> d_;
    int sampleRate_ = 0;
    size_t length_ = 0;
    double scale_ = 0; // to the clip's peak level
};

// One playing of a streamed clip.
class Stream {
public:
    explicit Stream(std::shared_ptr<const StreamSource> source);
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    // Writes the next count samples, in [-1, 1]: the samples RenderClip gives, in order (a loop
    // goes round for ever). Returns how many belong to the clip: count, unless a clip that does
    // not loop has ended (the rest are silent).
    size_t Read(float* out, size_t count);

private:
    std::shared_ptr<const StreamSource> source_;
    std::unique_ptr<detail::Mixer> mixer_;
};

// Parses a clip description as RenderClip does and prepares it for streaming; on bad input
// returns false with the same one-line error.
bool OpenStream(const std::string& jsonText, int sampleRate, std::shared_ptr<const StreamSource>& out,
                std::string& error);

// The clip as a 16-bit PCM mono WAV image (samples clamped to -1..1, non-finite ones silent).
std::vector<uint8_t> WavImage(const Clip& clip);

// Writes WavImage(clip) to a file; returns false with a message on I/O failure.
bool WriteWav(const std::string& path, const Clip& clip, std::string& error);

} // namespace so::synth
