// render_clip IN.json OUT.wav [--rate 44100]
// Renders a clip description from content/audio to a 16-bit mono WAV file.
// Exit codes: 0 written, 1 I/O error, 2 bad arguments or an invalid description.
#include "platform/synth/Synth.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// Returns the exit code as well as printing, so a caller in main can end with return Usage().
int Usage() {
    std::cerr << "usage: render_clip IN.json OUT.wav [--rate 44100]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string in, out;
    int rate = 44100;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--rate") {
            if (i + 1 >= argc) return Usage();
            char* end = nullptr;
            long r = std::strtol(argv[++i], &end, 10);
            // strtol leaves end at the first character it did not read, so "44100x" is refused
            // here. An empty argument parses as 0 and an overflowing one is clamped to the limit
            // of long, and both fail the range check.
            if (*end != '\0' || r < 8000 || r > 192000) {
                std::cerr << "--rate: expected 8000 to 192000 Hz\n";
                return 2;
            }
            rate = static_cast<int>(r);
        } else if (in.empty()) {
            in = a;
        } else if (out.empty()) {
            out = a;
        } else {
            return Usage();
        }
    }
    if (in.empty() || out.empty()) return Usage();

    std::error_code ec;
    std::ifstream file(in, std::ios::binary);
    std::stringstream text;
    // The regular-file test matters because some platforms let a directory be opened as a stream.
    // Passing ec keeps the test from throwing on a bad path. An empty file counts as read, and
    // RenderClip gets an empty string.
    if (std::filesystem::is_regular_file(in, ec) && file.is_open()) text << file.rdbuf();
    if (!std::filesystem::is_regular_file(in, ec) || !file.is_open() || file.bad()) {
        std::cerr << "cannot read " << in << "\n";
        return 1;
    }

    so::synth::Clip clip;
    std::string error;
    const auto start = std::chrono::steady_clock::now();
    if (!so::synth::RenderClip(text.str(), rate, clip, error)) {
        std::cerr << in << ": " << error << "\n";
        return 2;
    }
    // Taken before WriteWav, so the reported time covers rendering without the disk write.
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!so::synth::WriteWav(out, clip, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    // Starting at 0 gives a clip with no samples a peak of 0.
    float peak = 0;
    for (float s : clip.samples) peak = std::max(peak, std::abs(s));
    // Length is samples over rate: 22050 samples at 44100 Hz print as 0.500 s.
    std::printf("%s: %.3f s%s, peak %.3f, %d Hz, rendered in %.1f ms\n", out.c_str(),
                static_cast<double>(clip.samples.size()) / rate, clip.loop ? " (loop)" : "", peak, rate, ms);
    return 0;
}
