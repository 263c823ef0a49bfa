/*
 * Turns the text of a settings file into a map of values and back. Read feeds the text to the JSON
 * parser, which calls Reader once per token; Reader tracks its place by depth, section and the
 * last keys, holds one number as pending, and moves it into the result when a later token shows
 * that it was complete. A bad entry costs only itself, while another format number empties the
 * result. Read and Write share ValidKey and the format number, which keeps what is written
 * readable.
 */
#include "platform/StoreFile.h"

#include <nlohmann/json.hpp>

#include <cfloat>
#include <climits>
#include <cstdint>
#include <optional>

namespace storefile {
namespace {
constexpr int kFormat = 1;

// Reads the file as a stream of parse events, so that everything before a syntax error is still
// seen. An entry is taken when the token after its value arrives; at a syntax error, a number that
// runs into the end of the text is dropped, since a truncation may have cut it short ("38" to "3").
class Reader : public nlohmann::json_sax<nlohmann::json> {
public:
    // Only a reference is kept, so the text must outlive the reader.
    explicit Reader(const std::string& text) : text_(text) {}
    ReadResult result;

    // Runs only after a parse that reached the end. A missing format is reported, but the entries
    // stay.
    void Finish() {
        if (!formatSeen_) Problem("no format");
    }

    bool null() override { return Scalar("null"); }
    bool boolean(bool) override { return Scalar("a bool"); }
    bool string(string_t&) override { return Scalar("a text"); }
    // JSON text yields no binary values; the base class declares this pure virtual, so it has to
    // exist.
    bool binary(binary_t&) override { return Scalar("binary"); }
    bool number_integer(number_integer_t v) override {
        bool go;
        if (Outside(true, v, go)) return go;
        // A whole number is welcome among the floats: 3 is stored as 3.0f.
        if (section_ == Section::Floats) return Pending(static_cast<float>(v));
        if (v < INT_MIN || v > INT_MAX) return Clamped(v < 0 ? INT_MIN : INT_MAX);
        return Pending(static_cast<int>(v));
    }
    bool number_unsigned(number_unsigned_t v) override {
        bool go;
        // The mask keeps the cast in range, and the flag keeps the masked value from passing for a
        // real one: 9223372036854775809 masks to 1, yet it is not accepted as format 1.
        if (Outside(v <= static_cast<number_unsigned_t>(INT64_MAX), static_cast<int64_t>(v & INT64_MAX), go))
            return go;
        if (section_ == Section::Floats) return Pending(static_cast<float>(v));
        if (v > static_cast<number_unsigned_t>(INT_MAX)) return Clamped(INT_MAX);
        return Pending(static_cast<int>(v));
    }
    bool number_float(number_float_t v, const string_t&) override {
        bool go;
        if (Outside(false, 0, go)) return go;
        if (section_ == Section::Ints) return Bad("is not an integer");
        // Checked before the cast, because converting a double beyond the float range is
        // undefined. 1e39 is refused here.
        if (!(v >= -FLT_MAX && v <= FLT_MAX)) return Bad("is not a finite float");
        return Pending(static_cast<float>(v));
    }

    bool start_object(std::size_t) override {
        if (depth_ == 0) {
            depth_ = 1;
            return true;
        }
        // Only these two objects open a section. Any other object goes to Container and its
        // contents are skipped.
        if (depth_ == 1 && (key1_ == "ints" || key1_ == "floats")) {
            section_ = key1_ == "ints" ? Section::Ints : Section::Floats;
            depth_ = 2;
            return true;
        }
        return Container();
    }
    bool end_object() override {
        if (depth_ == 2 && section_ != Section::Other) {
            // No key follows the last entry of a section, so it is committed here, while key2_
            // still names it.
            Commit();
            section_ = Section::Other;
        }
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override {
        // Returning false stops the parse at once.
        if (depth_ == 0) return Problem("not a settings file"), false;
        return Container();
    }
    bool end_array() override {
        --depth_;
        return true;
    }

    bool key(string_t& k) override {
        if (depth_ == 1) {
            key1_ = k;
            if (k != "format" && k != "ints" && k != "floats") Problem("unknown entry " + k);
        } else if (depth_ == 2 && section_ != Section::Other) {
            // The previous entry must be stored before key2_ changes, since Commit files it under
            // that name. For a repeated key the later good value wins.
            Commit();
            key2_ = k;
        }
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        // With "a": 38 cut to "a": 3 at the end of the text, the 3 is dropped; in "a": 38, the
        // comma proves the number whole and Commit keeps it.
        if (pending_ && EndsInNumber()) {
            ++result.dropped;
            pending_.reset();
        }
        Commit();
        // Depth 0 means the error lies outside the root object, before it or after it.
        Problem(depth_ == 0 ? "not a settings file" : "not valid JSON at byte " + std::to_string(position));
        return false;
    }

private:
    enum class Section { Other, Ints, Floats };

    bool EndsInNumber() const {
        if (text_.empty()) return false;
        char c = text_.back();
        return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
    }
    void Problem(const std::string& what) {
        if (result.problem.empty()) result.problem = what;
    }
    // Meaningful only inside a section, where its callers run; gives names such as ints.score.
    std::string Where() const { return (section_ == Section::Ints ? "ints." : "floats.") + key2_; }

    // A value that is not an entry's: the whole file, the format, a section that is not an object,
    // or something inside a bad entry or an unknown one. True when handled (go: parse on).
    bool Outside(bool isInt, int64_t v, bool& go) {
        // Callers leave go unset, so it gets a value before any branch.
        go = true;
        if (depth_ == 0) {
            Problem("not a settings file");
            go = false;
        } else if (depth_ == 1) {
            if (key1_ == "format")
                go = Format(isInt, v);
            else if (key1_ == "ints" || key1_ == "floats")
                Problem(key1_ + " is not an object");
        } else if (depth_ == 2 && section_ != Section::Other) {
            // The one case where the value belongs to an entry: the caller stores or rejects it.
            return false;
        }
        return true;
    }
    bool Scalar(const char* what) {
        bool go;
        if (Outside(false, 0, go)) return go;
        return Bad(std::string("is ") + what);
    }
    bool Format(bool isInt, int64_t v) {
        formatSeen_ = true;
        // The number must be written as an integer: 1.0, "1" and true all count as another format.
        if (isInt && v == kFormat) return true;
        // Another format: none of its entries can be trusted.
        result.values.clear();
        // Replaces any earlier problem, because this one explains why no values are left.
        result.problem = "unknown format";
        return false;
    }
    // Returns true so that the parse goes on to the next entry.
    bool Bad(const std::string& what) {
        ++result.dropped;
        Problem(Where() + " " + what);
        pending_.reset();
        return true;
    }
    // Counted in dropped although the entry is kept: 3000000000 becomes INT_MAX.
    bool Clamped(int v) {
        ++result.dropped;
        Problem(Where() + " is beyond the int range (clamped)");
        return Pending(v);
    }
    bool Pending(Value v) {
        if (!ValidKey(key2_)) return Bad("is not a valid key");
        pending_ = std::move(v);
        return true;
    }
    void Commit() {
        // Nothing is pending after a bad entry, so then only the key is cleared.
        if (pending_) result.values[key2_] = *pending_;
        pending_.reset();
        key2_.clear();
    }
    // A list or object where a value belongs: the entry is bad and its insides are skipped.
    bool Container() {
        if (depth_ == 1 && key1_ == "format") return Format(false, 0);
        if (depth_ == 1 && (key1_ == "ints" || key1_ == "floats")) Problem(key1_ + " is not an object");
        if (depth_ == 2 && section_ != Section::Other) Bad("is not a number");
        // One level deeper, Outside no longer sees an entry's value and swallows what is inside
        // until the matching end lowers the depth again.
        ++depth_;
        return true;
    }

    const std::string& text_;
    int depth_ = 0;
    Section section_ = Section::Other;
    std::string key1_, key2_;
    std::optional<Value> pending_;
    bool formatSeen_ = false;
};

// Well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool WellFormedUtf8(const std::string& s) {
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        // Bounds for the second byte only; the later ones may be anything from 0x80 to 0xBF.
        unsigned lo = 0x80, hi = 0xBF;
        // 0xC0 and 0xC1 are left out, as they could only start overlong forms.
        if (c >= 0xC2 && c <= 0xDF)
            len = 2;
        else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            // The narrowed bounds refuse E0 80 80 (overlong), ED A0 80 (surrogate U+D800) and F4
            // 90 80 80 (U+110000).
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else
            return false;
        if (i + len > n) return false;
        for (size_t k = 1; k < len; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            if (d < (k == 1 ? lo : 0x80) || d > (k == 1 ? hi : 0xBF)) return false;
        }
        i += len;
    }
    return true;
}
} // namespace

bool ValidKey(const std::string& key) {
    if (key.empty() || key.size() > kMaxKeyBytes) return false;
    for (char ch : key) {
        // Where char is signed, bytes from 0x80 up are negative and would fail the control
        // character test without this cast.
        unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) return false;
    }
    return WellFormedUtf8(key);
}

ReadResult Read(const std::string& text) {
    Reader reader(text);
    if (text.size() > kMaxFileBytes) {
        reader.result.problem = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return reader.result;
    }
    // The flags make text after the root object an error and allow no comments. When this returns
    // false, the reader has already set a problem.
    if (nlohmann::json::sax_parse(text, &reader, nlohmann::json::input_format_t::json, true, false))
        reader.Finish();
    return reader.result;
}

std::string Write(const Values& values) {
    nlohmann::json j;
    j["format"] = kFormat;
    // Both sections are created up front, so an empty store still writes them as empty objects.
    j["ints"] = nlohmann::json::object();
    j["floats"] = nlohmann::json::object();
    for (const auto& [k, v] : values) {
        if (!ValidKey(k)) continue;
        if (const int* i = std::get_if<int>(&v))
            j["ints"][k] = *i;
        else if (ValidFloat(std::get<float>(v)))
            j["floats"][k] = std::get<float>(v);
    }
    // A float is written as the double equal to it, so 0.1f becomes 0.10000000149011612 and reads
    // back unchanged.
    return j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace storefile
