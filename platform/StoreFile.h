// The stored settings' file format: {"format": 1, "ints": {key: n}, "floats": {key: x}}.
// Reading keeps every entry it can read and drops the others; writing emits only values that
// reading accepts, so a save can never produce a file that the next start rejects. A file of a
// newer format is read for what this format knows of it; it must never be written over.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <variant>

namespace storefile {

using Value = std::variant<int, float>;
using Values = std::map<std::string, Value>;

// No settings file the game writes comes near this; anything larger is not read.
constexpr size_t kMaxFileBytes = 1 << 20;
constexpr size_t kMaxKeyBytes = 200;
// The format this version reads and writes.
constexpr int kFormat = 1;

// A key the store accepts: 1 to kMaxKeyBytes bytes of well-formed UTF-8 without control characters.
bool ValidKey(const std::string& key);
// A float the store accepts: finite.
inline bool ValidFloat(float v) { return v == v && v - v == 0; }

struct ReadResult {
    Values values;       // every entry that could be read
    std::string problem; // empty when the text was read whole and sound; else what was wrong first
    int dropped = 0;     // entries left out or repaired
    int newerFormat = 0; // the file's format when it is newer than kFormat (its unknown parts are
                         // not counted as problems), else 0
};

// Reads a file's text. Integers beyond 32 bits are clamped to the int range (and counted as a
// problem); wrong types, non-finite or out-of-range floats, bad keys and anything after a syntax
// error are dropped. A truncated file keeps the entries that were complete before the cut: a
// number counts only when a comma or a closing brace follows it. A key given twice (in one
// section or in both) is a problem; the later value is kept.
ReadResult Read(const std::string& text);

// The compact text of a file holding `values` (invalid keys and non-finite floats are left out).
std::string Write(const Values& values);

// The bytes that Write needs for no entries, and at most for one more entry (with its separator):
// the sum over the entries is never less than the written text.
size_t EmptyFileBytes();
size_t EntryBytes(const std::string& key, const Value& value);

} // namespace storefile
