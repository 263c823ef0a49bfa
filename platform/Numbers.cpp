/*
 * Converts text to numbers strictly: a parser succeeds only if the conversion used the text to its
 * end and the result is in range. The integer forms rest on from_chars and the real ones on strtod
 * behind a filter of characters. The narrower parsers call the wider ones and check the range
 * before they cast. An output is written only on success, so a caller's default survives a
 * failure.
 */
#include "platform/Numbers.h"

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace numbers {

bool ParseInt(std::string_view text, int64_t& value, int64_t lo, int64_t hi) {
    // from_chars accepts a minus but no plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The end test refuses trailing text: "12px" stops at the p.
    if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return false;
    value = v;
    return true;
}

bool ParseInt32(std::string_view text, int32_t& value) {
    int64_t v = 0;
    if (!ParseInt(text, v, INT32_MIN, INT32_MAX)) return false;
    value = static_cast<int32_t>(v);
    return true;
}

bool ParseUnsigned(std::string_view text, uint64_t& value) {
    if (text.empty() || text.front() == '-' || text.front() == '+') return false;
    uint64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    value = v;
    return true;
}

bool ParseSeed(std::string_view text, uint64_t& value) { return ParseUnsigned(text, value); }

bool ParseSize(std::string_view text, int most, int& w, int& h) {
    size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    uint64_t a = 0, b = 0;
    if (!ParseUnsigned(text.substr(0, x), a) || !ParseUnsigned(text.substr(x + 1), b)) return false;
    // Compared as 64-bit values, before the casts to int could cut anything off. A second x, as in
    // "1x2x3", has already failed as part of the height.
    if (a < 1 || b < 1 || a > static_cast<uint64_t>(most) || b > static_cast<uint64_t>(most)) return false;
    w = static_cast<int>(a), h = static_cast<int>(b);
    return true;
}

bool ParseDouble(std::string_view text, double& value) {
    // strtod skips leading blanks and reads "inf", "nan" and hexadecimal forms: only plain
    // decimal text is taken.
    if (text.empty() || text.size() > 400) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'))
            return false;
    // strtod needs a terminated string, which a view need not be.
    std::string s(text);
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    if (errno == ERANGE && v != 0) return false; // beyond double range
    value = v;
    return true;
}

bool ParseFloat(std::string_view text, float& value) {
    double v = 0;
    // Checked while still a double, because converting a value outside float range is undefined.
    if (!ParseDouble(text, v) || v < -FLT_MAX || v > FLT_MAX) return false;
    value = static_cast<float>(v);
    return true;
}

} // namespace numbers
