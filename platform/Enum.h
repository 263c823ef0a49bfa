// Enumerations with their declared names, so that content, stored keys and the runner can use
// the names (EnumCookerState::BURNING <-> "BURNING").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

struct EnumInfo {
    const char* typeName;
    std::vector<std::pair<const char*, int32_t>> members;

    // The declared name of a value, or nullptr when no member has it.
    const char* NameOf(int32_t value) const;
    // Looks a member up by name (surrounding blanks ignored) or by its number.
    bool Parse(std::string_view text, int32_t& value) const;
    bool Has(int32_t value) const { return NameOf(value) != nullptr; }
};

#define SO_ENUM_MEMBER(name, value) name = value,
#define SO_ENUM_ENTRY(name, value) {#name, value},

// Declares `enum class Name : int32_t` from an X-macro list of (name, value) pairs.
#define SO_ENUM(Name, LIST)                                                                                  \
    enum class Name : int32_t { LIST(SO_ENUM_MEMBER) };                                                      \
    inline const EnumInfo& EnumInfoOf(Name*) {                                                               \
        static const EnumInfo info{#Name, {LIST(SO_ENUM_ENTRY)}};                                            \
        return info;                                                                                         \
    }

// The same for an enumeration declared inside a class.
#define SO_NESTED_ENUM(Name, LIST)                                                                           \
    enum class Name : int32_t { LIST(SO_ENUM_MEMBER) };                                                      \
    friend const EnumInfo& EnumInfoOf(Name*) {                                                               \
        static const EnumInfo info{#Name, {LIST(SO_ENUM_ENTRY)}};                                            \
        return info;                                                                                         \
    }

// The same with names of their own, for enumerations authored in lower case in content:
// LIST(X) gives X(Member, value, "name").
#define SO_ENUM_NAMED_MEMBER(name, value, text) name = value,
#define SO_ENUM_NAMED_ENTRY(name, value, text) {text, value},
#define SO_NAMED_ENUM(Name, LIST)                                                                            \
    enum class Name : int32_t { LIST(SO_ENUM_NAMED_MEMBER) };                                                \
    inline const EnumInfo& EnumInfoOf(Name*) {                                                               \
        static const EnumInfo info{#Name, {LIST(SO_ENUM_NAMED_ENTRY)}};                                      \
        return info;                                                                                         \
    }
#define SO_NESTED_NAMED_ENUM(Name, LIST)                                                                     \
    enum class Name : int32_t { LIST(SO_ENUM_NAMED_MEMBER) };                                                \
    friend const EnumInfo& EnumInfoOf(Name*) {                                                               \
        static const EnumInfo info{#Name, {LIST(SO_ENUM_NAMED_ENTRY)}};                                      \
        return info;                                                                                         \
    }

template <class E>
concept ReflectedEnum = std::is_enum_v<E> && requires(E* e) {
    { EnumInfoOf(e) } -> std::same_as<const EnumInfo&>;
};

template <ReflectedEnum E>
const EnumInfo& EnumInfoFor() {
    return EnumInfoOf(static_cast<E*>(nullptr));
}

// The declared name of a value ("DonutCooker"); the number as text for a value without a name.
template <ReflectedEnum E>
std::string EnumName(E value) {
    const char* name = EnumInfoFor<E>().NameOf(static_cast<int32_t>(value));
    return name ? std::string(name) : std::to_string(static_cast<int32_t>(value));
}
