// Numbers written as text (script arguments, runner values, enumeration numbers): the whole
// text must be the number, integers must fit their type and real numbers must be finite, so that
// no conversion can wrap, overflow or carry a NaN or an infinity into the game.
#pragma once

#include <cstdint>
#include <string_view>

namespace numbers {

// A decimal integer with an optional sign, within [lo, hi].
bool ParseInt(std::string_view text, int64_t& value, int64_t lo = INT64_MIN, int64_t hi = INT64_MAX);
// An int (32 bits).
bool ParseInt32(std::string_view text, int32_t& value);
// A decimal integer without a sign, up to 2^64 - 1.
bool ParseUnsigned(std::string_view text, uint64_t& value);
// A random seed, wherever one is given (the runner's seed command, --seed): a whole number from
// 0 to 2^64 - 1, digits only.
bool ParseSeed(std::string_view text, uint64_t& value);
// A size in pixels written WxH ("1280x720"): digits only on each side, each from 1 to most.
bool ParseSize(std::string_view text, int most, int& w, int& h);
// A finite real number (decimal or exponent form; "inf" and "nan" are refused).
bool ParseDouble(std::string_view text, double& value);
// A finite real number within float range.
bool ParseFloat(std::string_view text, float& value);

} // namespace numbers
