// A small software synthesiser: renders the game's sound effects and music from the
// descriptions in content/audio/*.json (the format is described in SynthModel.h).
#pragma once

#include <cstdint>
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

// The clip as a 16-bit PCM mono WAV image (samples clamped to -1..1, non-finite ones silent).
std::vector<uint8_t> WavImage(const Clip& clip);

// Writes WavImage(clip) to a file; returns false with a message on I/O failure.
bool WriteWav(const std::string& path, const Clip& clip, std::string& error);

} // namespace so::synth
