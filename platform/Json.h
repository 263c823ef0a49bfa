// The game's reader of authored JSON: the content scene and the sound descriptions come through
// it (the store's file and the runner's dumps use nlohmann-json: platform/StoreFile.cpp,
// app/StateDump.cpp). It never throws; a bad document gives one message naming the JSON path
// where the reading stopped ("$.objects[2].name: expected ',' or '}' (line 12, column 5)").
// Limits on the size of the text and on nesting are checked before any work is done on the
// excess.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class JsonValue {
public:
    enum class Type { Null, Bool, Number, String, Array, Object };

    JsonValue() = default;
    static JsonValue MakeBool(bool b);
    static JsonValue MakeNumber(double d);
    static JsonValue MakeInteger(int64_t i);
    static JsonValue MakeString(std::string s);
    static JsonValue MakeArray();
    static JsonValue MakeObject();

    Type type() const { return type_; }
    bool IsNull() const { return type_ == Type::Null; }
    bool IsBool() const { return type_ == Type::Bool; }
    bool IsNumber() const { return type_ == Type::Number; }
    // A number written without fraction or exponent that fits 64 bits.
    bool IsInteger() const { return type_ == Type::Number && integer_; }
    bool IsString() const { return type_ == Type::String; }
    bool IsArray() const { return type_ == Type::Array; }
    bool IsObject() const { return type_ == Type::Object; }

    bool Bool() const { return bool_; }
    double Number() const { return number_; }
    int64_t Integer() const { return int_; }
    const std::string& String() const { return string_; }

    // Arrays: the elements; objects: the member values (in document order, keys beside them).
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const JsonValue& operator[](size_t i) const; // a null value when out of range
    const std::vector<JsonValue>& Items() const { return items_; }
    std::vector<JsonValue>& Items() { return items_; }
    const std::vector<std::string>& Keys() const { return keys_; }

    // Objects: the members in document order, as (key, value) pairs:
    //     for (auto&& [key, value] : v.Members()) ...
    class MemberIterator {
    public:
        MemberIterator(const JsonValue* v, size_t i) : v_(v), i_(i) {}
        std::pair<const std::string&, const JsonValue&> operator*() const {
            return {v_->keys_[i_], v_->items_[i_]};
        }
        MemberIterator& operator++() { return ++i_, *this; }
        bool operator!=(const MemberIterator& o) const { return i_ != o.i_; }

    private:
        const JsonValue* v_;
        size_t i_;
    };
    struct MemberRange {
        const JsonValue* v;
        MemberIterator begin() const { return {v, 0}; }
        MemberIterator end() const { return {v, v->keys_.size()}; }
    };
    MemberRange Members() const { return {this}; }

    // Objects: a member by key, or nullptr.
    const JsonValue* Find(std::string_view key) const;
    JsonValue* Find(std::string_view key) {
        return const_cast<JsonValue*>(static_cast<const JsonValue*>(this)->Find(key));
    }
    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    // Objects: a member by key, or a null value when there is none.
    const JsonValue& At(std::string_view key) const;
    // Objects: adds or replaces a member; removes one.
    void Set(const std::string& key, JsonValue value);
    void Erase(std::string_view key);
    // Arrays: appends an element.
    void Push(JsonValue value);

    // The value as compact JSON text; Describe shortens it for messages.
    std::string Dump() const;
    std::string Describe(size_t maxChars = 40) const;

private:
    Type type_ = Type::Null;
    bool bool_ = false;
    bool integer_ = false;
    double number_ = 0;
    int64_t int_ = 0;
    std::string string_;
    std::vector<std::string> keys_; // objects: one per item
    std::vector<JsonValue> items_;
};

struct JsonLimits {
    size_t maxBytes = 4u << 20; // the text
    size_t maxDepth = 100;      // arrays and objects inside one another
};

// Parses a whole document; false with a message ("$.a[1]: expected ... (line L, column C)").
bool ParseJson(std::string_view text, JsonValue& out, std::string& error, const JsonLimits& limits = {});

// Reads a regular file of at most limits.maxBytes and parses it; false with a message that does
// not name the file (the caller adds it).
bool ReadJsonFile(const std::string& path, JsonValue& out, std::string& error, const JsonLimits& limits = {});

// Reads a regular file of at most maxBytes into text; false with a message.
bool ReadTextFile(const std::string& path, std::string& text, size_t maxBytes, std::string& error);

// The path of a member or an element below path, as the messages write it ("$.objects[2]").
std::string JsonPathKey(const std::string& path, std::string_view key);
std::string JsonPathIndex(const std::string& path, size_t index);
