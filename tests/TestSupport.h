// Small helpers for the test suites: temporary folders and content written on the fly.
#pragma once

#include "platform/Texts.h"
#include "platform/headless/TempDir.h"

#include <fstream>
#include <string>

#ifndef SHORTORDER_SOURCE_DIR
#define SHORTORDER_SOURCE_DIR "."
#endif

#ifndef SHORTORDER_LOCALE_DIR
#define SHORTORDER_LOCALE_DIR "locale"
#endif

// The game started by a suite finds the build's catalogs, as the game finds them beside itself.
inline const bool kCatalogsFound = (texts::SetLocaleDir(SHORTORDER_LOCALE_DIR), true);

inline void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string ShippedContent() { return std::string(SHORTORDER_SOURCE_DIR) + "/content"; }
