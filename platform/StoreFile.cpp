#include "platform/StoreFile.h"

#include <nlohmann/json.hpp>

#include <cfloat>
#include <climits>
#include <cstdint>
#include <iterator>
#include <optional>

namespace storefile {
namespace {

// A pointer into the text that notes how far the parser has read it, so that the reader can tell
// what follows a number.
class TrackedChars {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    TrackedChars(const char* at, const char** furthest) : at_(at), furthest_(furthest) {}
    reference operator*() const { return *at_; }
    TrackedChars& operator++() {
        *furthest_ = ++at_;
        return *this;
    }
    TrackedChars operator++(int) {
        TrackedChars before = *this;
        ++*this;
        return before;
    }
    bool operator==(const TrackedChars& o) const { return at_ == o.at_; }
    bool operator!=(const TrackedChars& o) const { return at_ != o.at_; }

private:
    const char* at_;
    const char** furthest_;
};

bool IsJsonBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Reads the file as a stream of parse events, so that everything before a syntax error is still
// seen. An entry is taken when the token after its value arrives; at a syntax error, a number
// that no comma or closing brace follows is dropped, since a truncation may have cut it short
// ("38" to "3") and left anything after it (nothing, a line break, zero bytes).
class Reader : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit Reader(const std::string& text) : text_(text), read_(text.data()) {}
    ReadResult result;

    bool Parse() {
        return nlohmann::json::sax_parse(TrackedChars(text_.data(), &read_),
                                         TrackedChars(text_.data() + text_.size(), &read_), this,
                                         nlohmann::json::input_format_t::json, true, false);
    }

    void Finish() {
        if (!formatSeen_) Problem("no format");
        if (!unknownEntry_.empty() && !result.newerFormat) Problem("unknown entry " + unknownEntry_);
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
        if (depth_ == 1 && (key1_ == "ints" || key1_ == "floats")) {
            section_ = key1_ == "ints" ? Section::Ints : Section::Floats;
            depth_ = 2;
            return true;
        }
        return Container();
    }
    bool end_object() override {
        if (depth_ == 2 && section_ != Section::Other) {
            Commit();
            section_ = Section::Other;
        }
        if (--depth_ == 0) rootClosed_ = true;
        return true;
    }
    bool start_array(std::size_t) override {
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
            if (k != "format" && k != "ints" && k != "floats" && unknownEntry_.empty()) unknownEntry_ = k;
        } else if (depth_ == 2 && section_ != Section::Other) {
            Commit();
            key2_ = k;
        }
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        if (pending_ && !EndedByDelimiter()) {
            ++result.dropped;
            pending_.reset();
        }
        Commit();
        if (rootClosed_)
            Problem("unexpected text after the settings at byte " + std::to_string(position));
        else
            Problem(depth_ == 0 ? "not a settings file"
                                : "not valid JSON at byte " + std::to_string(position));
        return false;
    }

private:
    enum class Section { Other, Ints, Floats };

    // Whether the pending number is followed, after blanks, by a comma or a closing brace. When the
    // number was reported the parser had read it and the one character that ended it (none when it
    // ran into the end of the text).
    bool EndedByDelimiter() const {
        size_t at = pendingRead_;
        if (at == 0 || at > text_.size()) return false;
        char ender = text_[at - 1];
        if (!IsJsonBlank(ender) && ender != ',' && ender != '}') return false; // a digit: the end of the text
        for (--at; at < text_.size() && IsJsonBlank(text_[at]);) ++at;
        return at < text_.size() && (text_[at] == ',' || text_[at] == '}');
    }
    void Problem(const std::string& what) {
        if (result.problem.empty()) result.problem = what;
    }
    std::string Where() const { return (section_ == Section::Ints ? "ints." : "floats.") + key2_; }

    // A value that is not an entry's: the whole file, the format, a section that is not an object,
    // or something inside a bad entry or an unknown one. True when handled (go: parse on).
    bool Outside(bool isInt, int64_t v, bool& go) {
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
        if (isInt && v == kFormat) return true;
        if (isInt && v > kFormat) { // a later version's file: what this one knows of it is read
            result.newerFormat = v > INT_MAX ? INT_MAX : static_cast<int>(v);
            return true;
        }
        // Another format: none of its entries can be trusted.
        result.values.clear();
        result.problem = "unknown format";
        return false;
    }
    bool Bad(const std::string& what) {
        ++result.dropped;
        Problem(Where() + " " + what);
        pending_.reset();
        return true;
    }
    bool Clamped(int v) {
        ++result.dropped;
        Problem(Where() + " is beyond the int range (clamped)");
        return Pending(v);
    }
    bool Pending(Value v) {
        if (!ValidKey(key2_)) return Bad("is not a valid key");
        pending_ = std::move(v);
        pendingRead_ = static_cast<size_t>(read_ - text_.data());
        return true;
    }
    void Commit() {
        if (pending_) {
            auto [it, fresh] = result.values.insert_or_assign(key2_, *pending_);
            if (!fresh) {
                ++result.dropped;
                Problem(key2_ + " is given twice (the later value is kept)");
            }
        }
        pending_.reset();
        key2_.clear();
    }
    // A list or object where a value belongs: the entry is bad and its insides are skipped.
    bool Container() {
        if (depth_ == 1 && key1_ == "format") return Format(false, 0);
        if (depth_ == 1 && (key1_ == "ints" || key1_ == "floats")) Problem(key1_ + " is not an object");
        if (depth_ == 2 && section_ != Section::Other) Bad("is not a number");
        ++depth_;
        return true;
    }

    const std::string& text_;
    const char* read_;       // how far the parser has read
    size_t pendingRead_ = 0; // bytes read when the pending value was reported
    int depth_ = 0;
    bool rootClosed_ = false;
    Section section_ = Section::Other;
    std::string key1_, key2_;
    std::string unknownEntry_; // the first top-level entry of no known name
    std::optional<Value> pending_;
    bool formatSeen_ = false;
};

nlohmann::json AsJson(const Value& v) {
    if (const int* i = std::get_if<int>(&v)) return *i;
    return std::get<float>(v);
}

std::string Dump(const nlohmann::json& j) {
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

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
    if (reader.Parse()) reader.Finish();
    return reader.result;
}

std::string Write(const Values& values) {
    nlohmann::json j;
    j["format"] = kFormat;
    j["ints"] = nlohmann::json::object();
    j["floats"] = nlohmann::json::object();
    for (const auto& [k, v] : values) {
        if (!ValidKey(k)) continue;
        if (const int* i = std::get_if<int>(&v))
            j["ints"][k] = *i;
        else if (ValidFloat(std::get<float>(v)))
            j["floats"][k] = std::get<float>(v);
    }
    return Dump(j);
}

size_t EmptyFileBytes() { return Write({}).size(); }

size_t EntryBytes(const std::string& key, const Value& value) {
    return Dump(key).size() + 1 + Dump(AsJson(value)).size() + 1; // "key":value,
}

} // namespace storefile
