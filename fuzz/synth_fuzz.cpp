// Fuzzes the sound-description synthesiser: any text either renders a clip of samples within
// [-1, 1] or is refused with a message.
#include "platform/synth/Synth.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    so::synth::Clip clip;
    std::string error;
    // The lowest rate the synthesiser takes keeps each run short; the description limits the length.
    if (!so::synth::RenderClip(text, 8000, clip, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    for (float s : clip.samples)
        if (!(s >= -1 && s <= 1)) std::abort();
    return 0;
}
