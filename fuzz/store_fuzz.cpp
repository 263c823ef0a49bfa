// Fuzzes the stored settings' reader: any bytes read without a crash, and what is kept is
// written back to a file that reads whole and equal.
#include "platform/StoreFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    storefile::ReadResult first = storefile::Read(text);
    for (const auto& [key, value] : first.values) {
        if (!storefile::ValidKey(key)) std::abort();
        if (const float* f = std::get_if<float>(&value); f && !storefile::ValidFloat(*f)) std::abort();
    }
    storefile::ReadResult again = storefile::Read(storefile::Write(first.values));
    if (!again.problem.empty() || again.values != first.values) std::abort();
    return 0;
}
