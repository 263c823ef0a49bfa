/*
 * Builds a tree of JSON values, prints it as compact text and reads it back from text or a file.
 * Reading runs from ReadJsonFile through ReadTextFile to ParseJson, which checks the size and
 * hands the text to a Parser. The parser descends recursively, one method per kind of value, and
 * its methods share a cursor, a stack of path steps and one error message. A method that cannot go
 * on returns Fail(), and its callers pass the false up without touching the message. Dump walks
 * the finished tree the other way.
 */
#include "platform/Json.h"

#include "platform/FileReader.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

JsonValue JsonValue::MakeBool(bool b) {
    JsonValue v;
    v.type_ = Type::Bool, v.bool_ = b;
    return v;
}
// A value made here is not an integer even when it is whole: for 3.0 IsInteger() is false and
// Integer() stays 0.
JsonValue JsonValue::MakeNumber(double d) {
    JsonValue v;
    v.type_ = Type::Number, v.number_ = d;
    return v;
}
// Both forms are kept, so Number() works on integers too. Beyond 2^53 number_ may be rounded while
// int_ stays exact.
JsonValue JsonValue::MakeInteger(int64_t i) {
    JsonValue v;
    v.type_ = Type::Number, v.integer_ = true, v.int_ = i, v.number_ = static_cast<double>(i);
    return v;
}
JsonValue JsonValue::MakeString(std::string s) {
    JsonValue v;
    v.type_ = Type::String, v.string_ = std::move(s);
    return v;
}
JsonValue JsonValue::MakeArray() {
    JsonValue v;
    v.type_ = Type::Array;
    return v;
}
JsonValue JsonValue::MakeObject() {
    JsonValue v;
    v.type_ = Type::Object;
    return v;
}

// The null is static, so the reference returned for a bad index stays valid. On an object this
// gives the member value at that place in document order.
const JsonValue& JsonValue::operator[](size_t i) const {
    static const JsonValue kNull;
    return i < items_.size() ? items_[i] : kNull;
}

// A linear search, with keys_[i] naming items_[i]. The pointer leads into items_, so adding or
// erasing members can leave it dangling.
const JsonValue* JsonValue::Find(std::string_view key) const {
    if (type_ != Type::Object) return nullptr;
    for (size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == key) return &items_[i];
    return nullptr;
}

// Anything but an object also gives the null, so look-ups can be chained: At("a").At("b") is null
// when "a" is missing or is a number.
const JsonValue& JsonValue::At(std::string_view key) const {
    static const JsonValue kNull;
    const JsonValue* v = Find(key);
    return v ? *v : kNull;
}

// Call it on an object: type_ is not changed here, and Find looks only into objects. A replaced
// member keeps its place in the order; a new one goes last, with its key and value added together
// so that the two vectors stay the same length.
void JsonValue::Set(const std::string& key, JsonValue value) {
    for (size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == key) {
            items_[i] = std::move(value);
            return;
        }
    keys_.push_back(key);
    items_.push_back(std::move(value));
}

void JsonValue::Erase(std::string_view key) {
    for (size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == key) {
            // Both vectors lose the same index, or the later keys would name the wrong values.
            keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(i));
            items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

// Adds no key, so on an object it would break the pairing of keys_ and items_.
void JsonValue::Push(JsonValue value) { items_.push_back(std::move(value)); }

namespace {
void DumpString(const std::string& s, std::string& out) {
    out += '"';
    for (char ch : s) {
        // Where char is signed, a byte such as 0xC3 would be negative and pass the test for
        // control characters below.
        const auto c = static_cast<unsigned char>(ch); // as a byte, 0..255
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

// Recurses once per level of nesting and appends to one shared string, so no text is built twice.
void DumpValue(const JsonValue& v, std::string& out) {
    switch (v.type()) {
    case JsonValue::Type::Null:
        out += "null";
        break;
    case JsonValue::Type::Bool:
        out += v.Bool() ? "true" : "false";
        break;
    case JsonValue::Type::Number: {
        if (v.IsInteger()) {
            out += std::to_string(v.Integer());
        } else {
            char buf[32];
            // 17 significant digits are enough to read the same double back, at the price of 0.1
            // coming out as 0.10000000000000001. A whole double such as 3.0 is written "3" and
            // would be parsed as an integer.
            std::snprintf(buf, sizeof buf, "%.17g", v.Number());
            out += buf;
        }
        break;
    }
    case JsonValue::Type::String:
        DumpString(v.String(), out);
        break;
    case JsonValue::Type::Array:
        out += '[';
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) out += ',';
            DumpValue(v[i], out);
        }
        out += ']';
        break;
    case JsonValue::Type::Object:
        out += '{';
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) out += ',';
            DumpString(v.Keys()[i], out);
            out += ':';
            DumpValue(v[i], out);
        }
        out += '}';
        break;
    }
}
} // namespace

std::string JsonValue::Dump() const {
    std::string out;
    DumpValue(*this, out);
    return out;
}

std::string JsonValue::Describe(size_t maxChars) const {
    std::string s = Dump();
    // With 40, a dump of 50 bytes becomes its first 37 and the dots. The test on maxChars comes
    // first because maxChars - 3 is unsigned and would wrap for 0 to 2.
    return s.size() > maxChars && maxChars > 3 ? s.substr(0, maxChars - 3) + "..." : s;
}

std::string JsonPathKey(const std::string& path, std::string_view key) {
    std::string p = path;
    p += '.';
    p += key;
    return p;
}

std::string JsonPathIndex(const std::string& path, size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

namespace {
// Made for one document. It holds a view of the text and a reference to the limits, so both must
// outlive it.
class Parser {
public:
    Parser(std::string_view text, const JsonLimits& limits) : s_(text), limits_(limits) {}

    // Members and elements go straight into out as they are read, so after a failure out may hold
    // part of the document.
    bool Document(JsonValue& out, std::string& error) {
        SkipBlanks();
        if (!Value(out, 0)) {
            error = error_;
            return false;
        }
        SkipBlanks();
        // One value is the whole document: "1 2" stops here. The path is empty again by now, so
        // the message starts with "$".
        if (pos_ != s_.size()) {
            Fail("expected the end of the document");
            error = error_;
            return false;
        }
        return true;
    }

private:
    // One level of the path: index counts when isIndex is set, key otherwise.
    struct Step {
        bool isIndex;
        size_t index;
        std::string key;
    };

    std::string_view s_;
    const JsonLimits& limits_;
    // The next byte to read; it never passes the end of s_, which the substr calls rely on.
    size_t pos_ = 0;
    // A step is pushed before its value is read and popped only after success, so at a failure the
    // stack still names the place.
    std::vector<Step> path_;
    std::string error_;

    std::string Path() const {
        std::string p = "$";
        for (const Step& st : path_) p = st.isIndex ? JsonPathIndex(p, st.index) : JsonPathKey(p, st.key);
        return p;
    }

    bool Fail(const std::string& what) {
        size_t line = 1, column = 1;
        for (size_t i = 0; i < pos_ && i < s_.size(); ++i) {
            if (s_[i] == '\n')
                ++line, column = 1;
            else
                ++column;
        }
        error_ = Path() + ": " + what + " (line " + std::to_string(line) + ", column " +
                 std::to_string(column) + ")";
        return false;
    }

    void SkipBlanks() {
        while (pos_ < s_.size() &&
               (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r'))
            ++pos_;
    }

    bool Literal(std::string_view word) {
        // substr stops at the end of the text, so a cut-off "tru" simply differs. What follows the
        // word is left to the caller: in "truex" the x fails as a missing comma, bracket or end.
        if (s_.substr(pos_, word.size()) != word) return Fail("expected a JSON value");
        pos_ += word.size();
        return true;
    }

    // depth is the number of arrays and objects around this value. The first byte alone decides
    // the kind, and the chosen method starts with the cursor still on it.
    bool Value(JsonValue& out, size_t depth) {
        if (pos_ >= s_.size()) return Fail("expected a JSON value, got the end of the text");
        char c = s_[pos_];
        switch (c) {
        case '{':
            return Object(out, depth + 1);
        case '[':
            return Array(out, depth + 1);
        case '"': {
            std::string str;
            if (!String(str)) return false;
            out = JsonValue::MakeString(std::move(str));
            return true;
        }
        case 't':
            out = JsonValue::MakeBool(true);
            return Literal("true");
        case 'f':
            out = JsonValue::MakeBool(false);
            return Literal("false");
        case 'n':
            out = JsonValue();
            return Literal("null");
        default:
            if (c == '-' || (c >= '0' && c <= '9')) return Number(out);
            return Fail("expected a JSON value");
        }
    }

    bool Object(JsonValue& out, size_t depth) {
        // Checked before anything is built, since each level uses more of the call stack. With a
        // limit of 100, the 101st bracket fails.
        if (depth > limits_.maxDepth)
            return Fail("expected at most " + std::to_string(limits_.maxDepth) + " levels of nesting");
        out = JsonValue::MakeObject();
        ++pos_;
        SkipBlanks();
        // The empty object has to be taken here, because the loop insists on a key. That is also
        // what refuses a trailing comma: in {"a":1,} the brace stands where a quote is needed.
        if (pos_ < s_.size() && s_[pos_] == '}') return ++pos_, true;
        for (;;) {
            SkipBlanks();
            if (pos_ >= s_.size() || s_[pos_] != '"') return Fail("expected a key in double quotes");
            std::string key;
            if (!String(key)) return false;
            SkipBlanks();
            if (pos_ >= s_.size() || s_[pos_] != ':') return Fail("expected ':' after the key");
            ++pos_;
            SkipBlanks();
            // Pushed before the check for duplicates, so that the message names the repeated key.
            path_.push_back({false, 0, key});
            if (out.Has(key)) return Fail("expected each key once in an object");
            JsonValue v;
            if (!Value(v, depth)) return false;
            path_.pop_back();
            out.Set(key, std::move(v));
            SkipBlanks();
            if (pos_ < s_.size() && s_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < s_.size() && s_[pos_] == '}') return ++pos_, true;
            return Fail("expected ',' or '}'");
        }
    }

    // Works like Object, with the index as the path step. A trailing comma fails inside Value:
    // "[1,]" reports $[1], where a bracket stands in place of a value.
    bool Array(JsonValue& out, size_t depth) {
        if (depth > limits_.maxDepth)
            return Fail("expected at most " + std::to_string(limits_.maxDepth) + " levels of nesting");
        out = JsonValue::MakeArray();
        ++pos_;
        SkipBlanks();
        if (pos_ < s_.size() && s_[pos_] == ']') return ++pos_, true;
        for (size_t i = 0;; ++i) {
            SkipBlanks();
            path_.push_back({true, i, {}});
            JsonValue v;
            if (!Value(v, depth)) return false;
            path_.pop_back();
            out.Push(std::move(v));
            SkipBlanks();
            if (pos_ < s_.size() && s_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < s_.size() && s_[pos_] == ']') return ++pos_, true;
            return Fail("expected ',' or ']'");
        }
    }

    // Value calls this only on '-' or a digit, so the first byte exists. The grammar is checked by
    // hand because strtod takes more than JSON allows, such as "inf", hexadecimal or ".5".
    bool Number(JsonValue& out) {
        size_t start = pos_;
        bool integer = true;
        if (s_[pos_] == '-') ++pos_;
        if (pos_ >= s_.size() || s_[pos_] < '0' || s_[pos_] > '9') return Fail("expected a digit");
        // Refuses "01" but lets "0" and "0.5" through.
        if (s_[pos_] == '0' && pos_ + 1 < s_.size() && s_[pos_ + 1] >= '0' && s_[pos_ + 1] <= '9')
            return Fail("expected no leading zero in a number");
        while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
        if (pos_ < s_.size() && s_[pos_] == '.') {
            integer = false;
            ++pos_;
            if (pos_ >= s_.size() || s_[pos_] < '0' || s_[pos_] > '9')
                return Fail("expected a digit after '.'");
            while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
        }
        if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
            integer = false;
            ++pos_;
            if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
            if (pos_ >= s_.size() || s_[pos_] < '0' || s_[pos_] > '9')
                return Fail("expected a digit in the exponent");
            while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
        }
        // strtoll and strtod need a terminated string, which a view into the text is not.
        std::string digits(s_.substr(start, pos_ - start));
        if (integer) {
            errno = 0;
            char* end = nullptr;
            long long n = std::strtoll(digits.c_str(), &end, 10);
            // An integer too large for 64 bits goes on to strtod: 9223372036854775808 is kept as a
            // double and IsInteger() is false.
            if (errno == 0 && end && *end == '\0') {
                out = JsonValue::MakeInteger(n);
                return true;
            }
        }
        errno = 0;
        char* end = nullptr;
        double d = std::strtod(digits.c_str(), &end);
        if (!end || *end != '\0') return Fail("expected a number");
        // ERANGE is also set for results too close to zero, so the size tells the two apart: 1e400
        // is refused, while 1e-400 is taken as zero or nearly so.
        if (!std::isfinite(d) || (errno == ERANGE && std::fabs(d) > 1)) {
            // Back to the first digit or sign, so the message points at the number and not behind
            // it.
            pos_ = start;
            return Fail("expected a number within the range of a double, got " + digits.substr(0, 40));
        }
        out = JsonValue::MakeNumber(d);
        return true;
    }

    // The caller must pass a code point up to 0x10FFFF that is no surrogate; String sees to both.
    // For 0xE9 the two-byte form gives 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29).
    static void AppendUtf8(std::string& out, uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Expects the cursor just after the u and leaves it after the fourth digit. Each digit shifts
    // the earlier ones up by four bits, so "00e9" gives 0xE9.
    bool Hex4(uint32_t& cp) {
        if (pos_ + 4 > s_.size()) return Fail("expected four hex digits after \\u");
        cp = 0;
        for (int i = 0; i < 4; ++i) {
            char h = s_[pos_++];
            cp <<= 4;
            if (h >= '0' && h <= '9')
                cp |= static_cast<uint32_t>(h - '0');
            else if (h >= 'a' && h <= 'f')
                cp |= static_cast<uint32_t>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                cp |= static_cast<uint32_t>(h - 'A' + 10);
            else
                return Fail("expected four hex digits after \\u");
        }
        return true;
    }

    // Copies one UTF-8 sequence starting at pos_; false on a malformed one.
    bool Utf8(std::string& out) {
        unsigned char c = static_cast<unsigned char>(s_[pos_]);
        // The first byte gives the length. 0x80 to 0xBF cannot start a sequence, and 0xC0 and 0xC1
        // could only start an overlong one, so they get 0. Bytes from 0xF5 up come out as 3 here
        // and are refused on the next line.
        size_t len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
        if (c >= 0xF5 || len == 0 || pos_ + len > s_.size()) return Fail("expected UTF-8 text");
        uint32_t cp = c & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
        for (size_t i = 1; i < len; ++i) {
            unsigned char b = static_cast<unsigned char>(s_[pos_ + i]);
            if ((b & 0xC0) != 0x80) return Fail("expected UTF-8 text");
            cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong means that fewer bytes would do: E0 80 AF decodes to 0x2F, a plain slash.
        // Two-byte sequences need no test, since 0xC2 already starts at 0x80. The decoded number
        // serves these checks only; the bytes are copied as they stand.
        bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
        if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return Fail("expected UTF-8 text");
        out.append(s_.substr(pos_, len));
        pos_ += len;
        return true;
    }

    // Reads keys and values alike, from the opening quote to just after the closing one. It
    // appends to out, so callers pass an empty string.
    bool String(std::string& out) {
        ++pos_; // the opening quote
        for (;;) {
            if (pos_ >= s_.size()) return Fail("expected '\"' to close the text");
            char c = s_[pos_];
            if (c == '"') return ++pos_, true;
            if (static_cast<unsigned char>(c) < 0x20) return Fail("expected no control character in a text");
            if (static_cast<unsigned char>(c) >= 0x80) {
                if (!Utf8(out)) return false;
                continue;
            }
            if (c != '\\') {
                out += c;
                ++pos_;
                continue;
            }
            if (++pos_ >= s_.size()) return Fail("expected an escape after '\\'");
            char e = s_[pos_++];
            switch (e) {
            case '"':
            case '\\':
            case '/':
                out += e;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                uint32_t cp = 0;
                if (!Hex4(cp)) return false;
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    uint32_t low = 0;
                    if (s_.substr(pos_, 2) != "\\u")
                        return Fail("expected the second half of a surrogate pair");
                    pos_ += 2;
                    if (!Hex4(low)) return false;
                    if (low < 0xDC00 || low > 0xDFFF)
                        return Fail("expected the second half of a surrogate pair");
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    return Fail("expected a surrogate pair in order");
                }
                AppendUtf8(out, cp);
                break;
            }
            default:
                // The letter was already consumed; stepping back makes the column point at it.
                --pos_;
                return Fail("expected one of \\\" \\\\ \\/ \\b \\f \\n \\r \\t \\u after '\\'");
            }
        }
    }
};
} // namespace

// A text over the limit is refused before out is touched; otherwise out is cleared first. Use out
// only when the result is true.
bool ParseJson(std::string_view text, JsonValue& out, std::string& error, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes) {
        error = "$: expected at most " + std::to_string(limits.maxBytes) + " bytes, got " +
                std::to_string(text.size());
        return false;
    }
    out = JsonValue();
    Parser p(text, limits);
    return p.Document(out, error);
}

// Turns the reader's reason into a message without the path. The first two cases are worded like
// the parser's own messages; the rest take the reader's description.
bool ReadTextFile(const std::string& path, std::string& text, size_t maxBytes, std::string& error) {
    files::ReadProblem problem;
    if (files::ReadRegular(path, maxBytes, text, problem)) return true;
    using Why = files::ReadProblem::Why;
    if (problem.why == Why::NotRegular)
        error = "expected a regular file";
    else if (problem.why == Why::TooLarge)
        error =
            "expected at most " + std::to_string(maxBytes) + " bytes, got " + std::to_string(problem.size);
    else
        error = "cannot be read: " + problem.Describe(maxBytes);
    return false;
}

// The byte limit already applies while the file is read, so an oversized file never reaches the
// parser. The text can go at the end, because the tree holds its own copies of the strings.
bool ReadJsonFile(const std::string& path, JsonValue& out, std::string& error, const JsonLimits& limits) {
    std::string text;
    if (!ReadTextFile(path, text, limits.maxBytes, error)) return false;
    return ParseJson(text, out, error, limits);
}
