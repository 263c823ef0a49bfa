// Reflection tables: field name -> accessor for records and components. One table serves the
// content loader (JSON keys are the declared field names), the runner's get/set/dump paths
// and debugging dumps.
//
// A record names its fields once, each by its member:
//     SO_FIELDS(m_Timer, m_CookerState)
// which declares `template <class V> void Reflect(V& v)` calling v("m_Timer", m_Timer), ... A field
// authored under another name than its member is visited by hand: v("min", minValue).
//
// Value types with a JSON form of their own (a call binding) declare
//     static bool FromJson(const JsonValue&, T&, std::string& expected);  static JsonValue ToJson(const T&);
// and maps from names to values (a material's parameters) specialise MapTraits.
#pragma once

#include "platform/Enum.h"
#include "platform/Json.h"
#include "platform/Math.h"

#include <map>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

// Declared only, since the tables pass objects and components by pointer. A component class must
// still be complete where TypeOf is instantiated for a pointer to it, because its bases and its
// kTypeName are looked up there.
class GameObject;
class Component;
struct TypeInfo;

using FieldFn = std::function<void(const char* name, void* field, const TypeInfo* type)>;

// The kind tells which function pointers of a TypeInfo are filled. Test it, or the pointer itself,
// before a call: those belonging to other kinds stay null.
enum class Kind {
    Int,
    Float,
    Bool,
    String,
    Enum,
    Vec2,
    Vec3,
    Color,
    Record,
    List,
    Map,
    Object,
    Component,
    Pointer,
    Custom
};

// Describes one C++ type to code that holds a field only as void*. The functions cast that address
// back to the type without checking, so a field must be paired with the TypeInfo made for exactly
// its type.
struct TypeInfo {
    Kind kind;
    std::string name;
    const EnumInfo* enumInfo = nullptr;                              // Enum
    void (*forEachField)(void* record, const FieldFn& fn) = nullptr; // Record
    // Record: checks authored values; nullptr, or what was expected with the field it concerns.
    const char* (*check)(const void* record, std::string& field) = nullptr;
    // List: element type and access.
    const TypeInfo* elem = nullptr;
    // Filled for lists and maps alike, and the index taken by at, keyAt or valueAt has to stay
    // below it.
    size_t (*size)(void* list) = nullptr;
    // Gives the address of the element itself, so writing through it changes the list. For a
    // vector, that address is lost once a resize reallocates the storage.
    void* (*at)(void* list, size_t i) = nullptr;
    bool (*resize)(void* list, size_t n) = nullptr; // false when the list has a fixed length
    // Component reference (a T* field): read it, and find a T on an object.
    Component* (*getComponent)(void* field) = nullptr;
    // On failure the field is set to null; the reference it held before is not kept.
    bool (*setComponentFrom)(void* field, GameObject* obj) = nullptr; // false when obj has no T
    // Pointer to a record (set at run time, never authored): the record it points at, or nullptr.
    void* (*deref)(void* field) = nullptr;
    // Map from names (elem: the value type; size as for lists): the name and value of entry i,
    // the value of a name (nullptr when absent), and the value of a name added when absent.
    const std::string& (*keyAt)(void* map, size_t i) = nullptr;
    void* (*valueAt)(void* map, size_t i) = nullptr;
    // Reading should go through find, since insert adds an entry for a name that is not there yet.
    void* (*find)(void* map, const std::string& key) = nullptr;
    void* (*insert)(void* map, const std::string& key) = nullptr;
    // String: the empty text reads and writes as "none" (an audio channel's clip).
    bool emptyIsNone = false;
    // Every kind but Component and Object references: copies one field onto another.
    void (*copy)(void* to, const void* from) = nullptr;
    // Custom: the value's own JSON form.
    bool (*fromJson)(const JsonValue& v, void* field, std::string& expected) = nullptr;
    // Takes the field as const, unlike most accessors here, so writing out a value cannot change
    // it through this call.
    JsonValue (*toJson)(const void* field) = nullptr;
};

// Maps from names to values. Specialise for a map-like type with the same members.
template <class T>
struct MapTraits {
    // The answer for ordinary types; TypeOf then goes on to its later branches instead of treating
    // the type as a map.
    static constexpr bool kIsMap = false;
};
// Matches maps keyed by std::string with the default comparison and allocator. Another map type
// needs a specialisation of its own offering kIsMap, Value, Size, KeyAt, ValueAt, Find and Insert.
template <class V>
struct MapTraits<std::map<std::string, V>> {
    static constexpr bool kIsMap = true;
    using Value = V;
    using M = std::map<std::string, V>;
    static size_t Size(const M& m) { return m.size(); }
    // Entries are numbered in key order, and std::next walks i steps from the start, so going
    // through a whole map by index takes quadratic time. An index at or past the size must not be
    // passed. Adding a name can shift the index of the others.
    static const std::string& KeyAt(const M& m, size_t i) {
        return std::next(m.begin(), static_cast<long>(i))->first;
    }
    // Uses the same numbering as KeyAt, so one index gives the matching name and value as long as
    // the map is not changed in between.
    static V* ValueAt(M& m, size_t i) { return &std::next(m.begin(), static_cast<long>(i))->second; }
    // Returns null for an absent name and, unlike operator[], leaves the map as it was.
    static V* Find(M& m, const std::string& k) {
        auto it = m.find(k);
        return it == m.end() ? nullptr : &it->second;
    }
    // operator[] creates a default value for a new name and returns the existing one otherwise.
    // Entries of a std::map do not move, so the addresses of other values stay valid.
    static V* Insert(M& m, const std::string& k) { return &m[k]; }
};

// A name that may be absent: empty, shown and written as none.
struct NameOrNone : std::string {
    using std::string::string;
    using std::string::operator=;
    // Inherited constructors do not include the base's copy constructor, so without this one a
    // plain std::string could not initialise a NameOrNone. Being a type of its own is what lets
    // TypeOf set emptyIsNone for it.
    NameOrNone(const std::string& s) : std::string(s) {}
};

// Both functions must exist with exactly these result types for a type to count as Custom. TypeOf
// also reads T::kJsonName, which is not tested here, so a type without it fails to compile there.
template <class T>
concept JsonForm = requires(const JsonValue& j, T& t, std::string& s) {
    { T::FromJson(j, t, s) } -> std::same_as<bool>;
    { T::ToJson(t) } -> std::same_as<JsonValue>;
};

// SO_FIELDS(a, b, c): the Reflect of a record whose fields are authored under their member names.
#define SO_FIELD_VISIT(m) v(#m, m);
// Fields are visited in the order listed. Each is passed as the member itself, so a visitor can
// take its address and write to it.
#define SO_FIELDS(...)                                                                                       \
    template <class V>                                                                                       \
    void Reflect(V& v) {                                                                                     \
        SO_FOR_EACH(SO_FIELD_VISIT, __VA_ARGS__)                                                             \
    }
// The same for static members: Reflect can then be called on the class, without an object.
#define SO_STATIC_FIELDS(...)                                                                                \
    template <class V>                                                                                       \
    static void Reflect(V& v) {                                                                              \
        SO_FOR_EACH(SO_FIELD_VISIT, __VA_ARGS__)                                                             \
    }

// clang-format off
// SO_FOR_EACH(F, a, b, ...) expands to F(a) F(b) ... (up to 128 arguments).
#define SO_EXPAND(x) x
// A macro is not expanded again inside its own expansion, so a list cannot be walked by recursion
// and each length has its own macro. With three arguments, SO_FE_3(F, a, b, c) gives F(a)
// SO_FE_2(F, b, c), then F(a) F(b) SO_FE_1(F, c), and ends as F(a) F(b) F(c). Nothing is put
// between the results, so F brings its own separator, such as the ';' of SO_FIELD_VISIT.
#define SO_FE_1(F, x) F(x)
#define SO_FE_2(F, x, ...) F(x) SO_FE_1(F, __VA_ARGS__)
#define SO_FE_3(F, x, ...) F(x) SO_FE_2(F, __VA_ARGS__)
#define SO_FE_4(F, x, ...) F(x) SO_FE_3(F, __VA_ARGS__)
#define SO_FE_5(F, x, ...) F(x) SO_FE_4(F, __VA_ARGS__)
#define SO_FE_6(F, x, ...) F(x) SO_FE_5(F, __VA_ARGS__)
#define SO_FE_7(F, x, ...) F(x) SO_FE_6(F, __VA_ARGS__)
#define SO_FE_8(F, x, ...) F(x) SO_FE_7(F, __VA_ARGS__)
#define SO_FE_9(F, x, ...) F(x) SO_FE_8(F, __VA_ARGS__)
#define SO_FE_10(F, x, ...) F(x) SO_FE_9(F, __VA_ARGS__)
#define SO_FE_11(F, x, ...) F(x) SO_FE_10(F, __VA_ARGS__)
#define SO_FE_12(F, x, ...) F(x) SO_FE_11(F, __VA_ARGS__)
#define SO_FE_13(F, x, ...) F(x) SO_FE_12(F, __VA_ARGS__)
#define SO_FE_14(F, x, ...) F(x) SO_FE_13(F, __VA_ARGS__)
#define SO_FE_15(F, x, ...) F(x) SO_FE_14(F, __VA_ARGS__)
#define SO_FE_16(F, x, ...) F(x) SO_FE_15(F, __VA_ARGS__)
#define SO_FE_17(F, x, ...) F(x) SO_FE_16(F, __VA_ARGS__)
#define SO_FE_18(F, x, ...) F(x) SO_FE_17(F, __VA_ARGS__)
#define SO_FE_19(F, x, ...) F(x) SO_FE_18(F, __VA_ARGS__)
#define SO_FE_20(F, x, ...) F(x) SO_FE_19(F, __VA_ARGS__)
#define SO_FE_21(F, x, ...) F(x) SO_FE_20(F, __VA_ARGS__)
#define SO_FE_22(F, x, ...) F(x) SO_FE_21(F, __VA_ARGS__)
#define SO_FE_23(F, x, ...) F(x) SO_FE_22(F, __VA_ARGS__)
#define SO_FE_24(F, x, ...) F(x) SO_FE_23(F, __VA_ARGS__)
#define SO_FE_25(F, x, ...) F(x) SO_FE_24(F, __VA_ARGS__)
#define SO_FE_26(F, x, ...) F(x) SO_FE_25(F, __VA_ARGS__)
#define SO_FE_27(F, x, ...) F(x) SO_FE_26(F, __VA_ARGS__)
#define SO_FE_28(F, x, ...) F(x) SO_FE_27(F, __VA_ARGS__)
#define SO_FE_29(F, x, ...) F(x) SO_FE_28(F, __VA_ARGS__)
#define SO_FE_30(F, x, ...) F(x) SO_FE_29(F, __VA_ARGS__)
#define SO_FE_31(F, x, ...) F(x) SO_FE_30(F, __VA_ARGS__)
#define SO_FE_32(F, x, ...) F(x) SO_FE_31(F, __VA_ARGS__)
#define SO_FE_33(F, x, ...) F(x) SO_FE_32(F, __VA_ARGS__)
#define SO_FE_34(F, x, ...) F(x) SO_FE_33(F, __VA_ARGS__)
#define SO_FE_35(F, x, ...) F(x) SO_FE_34(F, __VA_ARGS__)
#define SO_FE_36(F, x, ...) F(x) SO_FE_35(F, __VA_ARGS__)
#define SO_FE_37(F, x, ...) F(x) SO_FE_36(F, __VA_ARGS__)
#define SO_FE_38(F, x, ...) F(x) SO_FE_37(F, __VA_ARGS__)
#define SO_FE_39(F, x, ...) F(x) SO_FE_38(F, __VA_ARGS__)
#define SO_FE_40(F, x, ...) F(x) SO_FE_39(F, __VA_ARGS__)
#define SO_FE_41(F, x, ...) F(x) SO_FE_40(F, __VA_ARGS__)
#define SO_FE_42(F, x, ...) F(x) SO_FE_41(F, __VA_ARGS__)
#define SO_FE_43(F, x, ...) F(x) SO_FE_42(F, __VA_ARGS__)
#define SO_FE_44(F, x, ...) F(x) SO_FE_43(F, __VA_ARGS__)
#define SO_FE_45(F, x, ...) F(x) SO_FE_44(F, __VA_ARGS__)
#define SO_FE_46(F, x, ...) F(x) SO_FE_45(F, __VA_ARGS__)
#define SO_FE_47(F, x, ...) F(x) SO_FE_46(F, __VA_ARGS__)
#define SO_FE_48(F, x, ...) F(x) SO_FE_47(F, __VA_ARGS__)
#define SO_FE_49(F, x, ...) F(x) SO_FE_48(F, __VA_ARGS__)
#define SO_FE_50(F, x, ...) F(x) SO_FE_49(F, __VA_ARGS__)
#define SO_FE_51(F, x, ...) F(x) SO_FE_50(F, __VA_ARGS__)
#define SO_FE_52(F, x, ...) F(x) SO_FE_51(F, __VA_ARGS__)
#define SO_FE_53(F, x, ...) F(x) SO_FE_52(F, __VA_ARGS__)
#define SO_FE_54(F, x, ...) F(x) SO_FE_53(F, __VA_ARGS__)
#define SO_FE_55(F, x, ...) F(x) SO_FE_54(F, __VA_ARGS__)
#define SO_FE_56(F, x, ...) F(x) SO_FE_55(F, __VA_ARGS__)
#define SO_FE_57(F, x, ...) F(x) SO_FE_56(F, __VA_ARGS__)
#define SO_FE_58(F, x, ...) F(x) SO_FE_57(F, __VA_ARGS__)
#define SO_FE_59(F, x, ...) F(x) SO_FE_58(F, __VA_ARGS__)
#define SO_FE_60(F, x, ...) F(x) SO_FE_59(F, __VA_ARGS__)
#define SO_FE_61(F, x, ...) F(x) SO_FE_60(F, __VA_ARGS__)
#define SO_FE_62(F, x, ...) F(x) SO_FE_61(F, __VA_ARGS__)
#define SO_FE_63(F, x, ...) F(x) SO_FE_62(F, __VA_ARGS__)
#define SO_FE_64(F, x, ...) F(x) SO_FE_63(F, __VA_ARGS__)
#define SO_FE_65(F, x, ...) F(x) SO_FE_64(F, __VA_ARGS__)
#define SO_FE_66(F, x, ...) F(x) SO_FE_65(F, __VA_ARGS__)
#define SO_FE_67(F, x, ...) F(x) SO_FE_66(F, __VA_ARGS__)
#define SO_FE_68(F, x, ...) F(x) SO_FE_67(F, __VA_ARGS__)
#define SO_FE_69(F, x, ...) F(x) SO_FE_68(F, __VA_ARGS__)
#define SO_FE_70(F, x, ...) F(x) SO_FE_69(F, __VA_ARGS__)
#define SO_FE_71(F, x, ...) F(x) SO_FE_70(F, __VA_ARGS__)
#define SO_FE_72(F, x, ...) F(x) SO_FE_71(F, __VA_ARGS__)
#define SO_FE_73(F, x, ...) F(x) SO_FE_72(F, __VA_ARGS__)
#define SO_FE_74(F, x, ...) F(x) SO_FE_73(F, __VA_ARGS__)
#define SO_FE_75(F, x, ...) F(x) SO_FE_74(F, __VA_ARGS__)
#define SO_FE_76(F, x, ...) F(x) SO_FE_75(F, __VA_ARGS__)
#define SO_FE_77(F, x, ...) F(x) SO_FE_76(F, __VA_ARGS__)
#define SO_FE_78(F, x, ...) F(x) SO_FE_77(F, __VA_ARGS__)
#define SO_FE_79(F, x, ...) F(x) SO_FE_78(F, __VA_ARGS__)
#define SO_FE_80(F, x, ...) F(x) SO_FE_79(F, __VA_ARGS__)
#define SO_FE_81(F, x, ...) F(x) SO_FE_80(F, __VA_ARGS__)
#define SO_FE_82(F, x, ...) F(x) SO_FE_81(F, __VA_ARGS__)
#define SO_FE_83(F, x, ...) F(x) SO_FE_82(F, __VA_ARGS__)
#define SO_FE_84(F, x, ...) F(x) SO_FE_83(F, __VA_ARGS__)
#define SO_FE_85(F, x, ...) F(x) SO_FE_84(F, __VA_ARGS__)
#define SO_FE_86(F, x, ...) F(x) SO_FE_85(F, __VA_ARGS__)
#define SO_FE_87(F, x, ...) F(x) SO_FE_86(F, __VA_ARGS__)
#define SO_FE_88(F, x, ...) F(x) SO_FE_87(F, __VA_ARGS__)
#define SO_FE_89(F, x, ...) F(x) SO_FE_88(F, __VA_ARGS__)
#define SO_FE_90(F, x, ...) F(x) SO_FE_89(F, __VA_ARGS__)
#define SO_FE_91(F, x, ...) F(x) SO_FE_90(F, __VA_ARGS__)
#define SO_FE_92(F, x, ...) F(x) SO_FE_91(F, __VA_ARGS__)
#define SO_FE_93(F, x, ...) F(x) SO_FE_92(F, __VA_ARGS__)
#define SO_FE_94(F, x, ...) F(x) SO_FE_93(F, __VA_ARGS__)
#define SO_FE_95(F, x, ...) F(x) SO_FE_94(F, __VA_ARGS__)
#define SO_FE_96(F, x, ...) F(x) SO_FE_95(F, __VA_ARGS__)
#define SO_FE_97(F, x, ...) F(x) SO_FE_96(F, __VA_ARGS__)
#define SO_FE_98(F, x, ...) F(x) SO_FE_97(F, __VA_ARGS__)
#define SO_FE_99(F, x, ...) F(x) SO_FE_98(F, __VA_ARGS__)
#define SO_FE_100(F, x, ...) F(x) SO_FE_99(F, __VA_ARGS__)
#define SO_FE_101(F, x, ...) F(x) SO_FE_100(F, __VA_ARGS__)
#define SO_FE_102(F, x, ...) F(x) SO_FE_101(F, __VA_ARGS__)
#define SO_FE_103(F, x, ...) F(x) SO_FE_102(F, __VA_ARGS__)
#define SO_FE_104(F, x, ...) F(x) SO_FE_103(F, __VA_ARGS__)
#define SO_FE_105(F, x, ...) F(x) SO_FE_104(F, __VA_ARGS__)
#define SO_FE_106(F, x, ...) F(x) SO_FE_105(F, __VA_ARGS__)
#define SO_FE_107(F, x, ...) F(x) SO_FE_106(F, __VA_ARGS__)
#define SO_FE_108(F, x, ...) F(x) SO_FE_107(F, __VA_ARGS__)
#define SO_FE_109(F, x, ...) F(x) SO_FE_108(F, __VA_ARGS__)
#define SO_FE_110(F, x, ...) F(x) SO_FE_109(F, __VA_ARGS__)
#define SO_FE_111(F, x, ...) F(x) SO_FE_110(F, __VA_ARGS__)
#define SO_FE_112(F, x, ...) F(x) SO_FE_111(F, __VA_ARGS__)
#define SO_FE_113(F, x, ...) F(x) SO_FE_112(F, __VA_ARGS__)
#define SO_FE_114(F, x, ...) F(x) SO_FE_113(F, __VA_ARGS__)
#define SO_FE_115(F, x, ...) F(x) SO_FE_114(F, __VA_ARGS__)
#define SO_FE_116(F, x, ...) F(x) SO_FE_115(F, __VA_ARGS__)
#define SO_FE_117(F, x, ...) F(x) SO_FE_116(F, __VA_ARGS__)
#define SO_FE_118(F, x, ...) F(x) SO_FE_117(F, __VA_ARGS__)
#define SO_FE_119(F, x, ...) F(x) SO_FE_118(F, __VA_ARGS__)
#define SO_FE_120(F, x, ...) F(x) SO_FE_119(F, __VA_ARGS__)
#define SO_FE_121(F, x, ...) F(x) SO_FE_120(F, __VA_ARGS__)
#define SO_FE_122(F, x, ...) F(x) SO_FE_121(F, __VA_ARGS__)
#define SO_FE_123(F, x, ...) F(x) SO_FE_122(F, __VA_ARGS__)
#define SO_FE_124(F, x, ...) F(x) SO_FE_123(F, __VA_ARGS__)
#define SO_FE_125(F, x, ...) F(x) SO_FE_124(F, __VA_ARGS__)
#define SO_FE_126(F, x, ...) F(x) SO_FE_125(F, __VA_ARGS__)
#define SO_FE_127(F, x, ...) F(x) SO_FE_126(F, __VA_ARGS__)
// The longest list. Raising the limit takes a further macro here, one more parameter before NAME
// in SO_FE_PICK and one more entry at the head of the list in SO_FOR_EACH; the three must agree.
#define SO_FE_128(F, x, ...) F(x) SO_FE_127(F, __VA_ARGS__)
// Yields its 129th argument, whatever the others are.
#define SO_FE_PICK(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, _20, _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, _33, _34, _35, _36, _37, _38, _39, _40, _41, _42, _43, _44, _45, _46, _47, _48, _49, _50, _51, _52, _53, _54, _55, _56, _57, _58, _59, _60, _61, _62, _63, _64, _65, _66, _67, _68, _69, _70, _71, _72, _73, _74, _75, _76, _77, _78, _79, _80, _81, _82, _83, _84, _85, _86, _87, _88, _89, _90, _91, _92, _93, _94, _95, _96, _97, _98, _99, _100, _101, _102, _103, _104, _105, _106, _107, _108, _109, _110, _111, _112, _113, _114, _115, _116, _117, _118, _119, _120, _121, _122, _123, _124, _125, _126, _127, _128, NAME, ...) NAME
// The caller's arguments push the descending list of names to the right, so the 129th place holds
// the macro for their count. With 3 arguments it is the 126th name, which is SO_FE_3. SO_EXPAND
// forces another scan, which preprocessors such as MSVC's traditional one need to split
// __VA_ARGS__ into separate arguments. At least one argument is needed, because an empty list
// still calls F once with nothing.
#define SO_FOR_EACH(F, ...) SO_EXPAND(SO_FE_PICK(__VA_ARGS__, SO_FE_128, SO_FE_127, SO_FE_126, SO_FE_125, SO_FE_124, SO_FE_123, SO_FE_122, SO_FE_121, SO_FE_120, SO_FE_119, SO_FE_118, SO_FE_117, SO_FE_116, SO_FE_115, SO_FE_114, SO_FE_113, SO_FE_112, SO_FE_111, SO_FE_110, SO_FE_109, SO_FE_108, SO_FE_107, SO_FE_106, SO_FE_105, SO_FE_104, SO_FE_103, SO_FE_102, SO_FE_101, SO_FE_100, SO_FE_99, SO_FE_98, SO_FE_97, SO_FE_96, SO_FE_95, SO_FE_94, SO_FE_93, SO_FE_92, SO_FE_91, SO_FE_90, SO_FE_89, SO_FE_88, SO_FE_87, SO_FE_86, SO_FE_85, SO_FE_84, SO_FE_83, SO_FE_82, SO_FE_81, SO_FE_80, SO_FE_79, SO_FE_78, SO_FE_77, SO_FE_76, SO_FE_75, SO_FE_74, SO_FE_73, SO_FE_72, SO_FE_71, SO_FE_70, SO_FE_69, SO_FE_68, SO_FE_67, SO_FE_66, SO_FE_65, SO_FE_64, SO_FE_63, SO_FE_62, SO_FE_61, SO_FE_60, SO_FE_59, SO_FE_58, SO_FE_57, SO_FE_56, SO_FE_55, SO_FE_54, SO_FE_53, SO_FE_52, SO_FE_51, SO_FE_50, SO_FE_49, SO_FE_48, SO_FE_47, SO_FE_46, SO_FE_45, SO_FE_44, SO_FE_43, SO_FE_42, SO_FE_41, SO_FE_40, SO_FE_39, SO_FE_38, SO_FE_37, SO_FE_36, SO_FE_35, SO_FE_34, SO_FE_33, SO_FE_32, SO_FE_31, SO_FE_30, SO_FE_29, SO_FE_28, SO_FE_27, SO_FE_26, SO_FE_25, SO_FE_24, SO_FE_23, SO_FE_22, SO_FE_21, SO_FE_20, SO_FE_19, SO_FE_18, SO_FE_17, SO_FE_16, SO_FE_15, SO_FE_14, SO_FE_13, SO_FE_12, SO_FE_11, SO_FE_10, SO_FE_9, SO_FE_8, SO_FE_7, SO_FE_6, SO_FE_5, SO_FE_4, SO_FE_3, SO_FE_2, SO_FE_1)(F, __VA_ARGS__))
// clang-format on

template <class T>
const TypeInfo* TypeOf();

namespace reflect_detail {
template <class T>
struct IsVector : std::false_type {};
// Elem is taken out here so that TypeOf can describe the elements. A std::vector<bool> does not
// fit, as its elements have no address for at to return.
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Elem = T;
};
template <class T>
struct IsArray : std::false_type {};
// Kept apart from vectors because the length N is part of the type and cannot change.
template <class T, size_t N>
struct IsArray<std::array<T, N>> : std::true_type {
    using Elem = T;
};

// Turns the typed visit of Reflect into calls with a name, an address and a table. The tables of
// the fields are asked for only when a record is visited, not while its own table is built, so a
// record may hold a list of, or a pointer to, its own type without its table waiting on itself.
template <class T>
void ForEachRecordField(void* record, const FieldFn& fn) {
    // The visitor needs a name, since Reflect takes it by non-const reference and a temporary
    // would not bind. It is generic because every field may have another type.
    auto visitor = [&fn](const char* name, auto& field) {
        fn(name, &field, TypeOf<std::remove_cvref_t<decltype(field)>>());
    };
    static_cast<T*>(record)->Reflect(visitor);
}

// Takes the type test as a plain function pointer, so TypeOf can search for a component class
// without the definition of GameObject.
Component* FindComponentOf(GameObject* obj, bool (*isA)(Component*));
} // namespace reflect_detail

// Picks the first branch that fits the type, so the order of the tests matters: special cases
// stand before the general ones that would also accept them, and whatever is left is taken for a
// record.
template <class T>
const TypeInfo* TypeOf() {
    using namespace reflect_detail;
    // Built on the first call for a type and kept until the program ends, so the returned pointer
    // can be stored, as elem does. C++ makes this initialisation happen once even when threads
    // race for it.
    static const TypeInfo info = [] {
        TypeInfo t{};
        if constexpr (std::is_same_v<T, int32_t>) {
            t.kind = Kind::Int, t.name = "int";
        } else if constexpr (std::is_same_v<T, float>) {
            t.kind = Kind::Float, t.name = "float";
        } else if constexpr (std::is_same_v<T, bool>) {
            t.kind = Kind::Bool, t.name = "bool";
        } else if constexpr (std::is_same_v<T, std::string>) {
            t.kind = Kind::String, t.name = "string";
        } else if constexpr (std::is_same_v<T, NameOrNone>) {
            // The tests compare exact types, so NameOrNone does not match std::string although it
            // derives from it. Without this branch it would be taken for a record and fail to
            // compile.
            t.kind = Kind::String, t.name = "name", t.emptyIsNone = true;
        } else if constexpr (std::is_same_v<T, Vec2>) {
            t.kind = Kind::Vec2, t.name = "Vec2";
        } else if constexpr (std::is_same_v<T, Vec3>) {
            t.kind = Kind::Vec3, t.name = "Vec3";
        } else if constexpr (std::is_same_v<T, Color>) {
            t.kind = Kind::Color, t.name = "Color";
        } else if constexpr (ReflectedEnum<T>) {
            // The comma runs these from left to right: enumInfo has to be set before its typeName
            // is read.
            t.kind = Kind::Enum, t.enumInfo = &EnumInfoFor<T>(), t.name = t.enumInfo->typeName;
        } else if constexpr (JsonForm<T>) {
            // Tested before maps, pointers, lists and records, so a type with its own JSON form is
            // Custom even when it also has a Reflect, and its fields are then not listed.
            t.kind = Kind::Custom, t.name = T::kJsonName;
            // The lambdas here capture nothing, which is what allows them to be stored as plain
            // function pointers; the type T is built into the code of each.
            t.fromJson = [](const JsonValue& v, void* f, std::string& e) {
                return T::FromJson(v, *static_cast<T*>(f), e);
            };
            t.toJson = [](const void* f) { return T::ToJson(*static_cast<const T*>(f)); };
        } else if constexpr (MapTraits<T>::kIsMap) {
            using M = MapTraits<T>;
            // The name is put together from the element's: a map to floats is "map of float", and
            // a map to lists of floats is "map of list of float".
            t.kind = Kind::Map, t.elem = TypeOf<typename M::Value>(), t.name = "map of " + t.elem->name;
            t.size = [](void* m) { return M::Size(*static_cast<T*>(m)); };
            t.keyAt = [](void* m, size_t i) -> const std::string& {
                return M::KeyAt(*static_cast<T*>(m), i);
            };
            t.valueAt = [](void* m, size_t i) -> void* { return M::ValueAt(*static_cast<T*>(m), i); };
            t.find = [](void* m, const std::string& k) -> void* { return M::Find(*static_cast<T*>(m), k); };
            t.insert = [](void* m, const std::string& k) -> void* {
                return M::Insert(*static_cast<T*>(m), k);
            };
        } else if constexpr (std::is_same_v<T, GameObject*>) {
            // Has to come before the next branch, which would otherwise take a GameObject* for a
            // pointer to a record. No accessors are set, so code using this kind handles the field
            // itself.
            t.kind = Kind::Object, t.name = "object";
        } else if constexpr (std::is_pointer_v<T> &&
                             !std::is_base_of_v<Component, std::remove_pointer_t<T>>) {
            using R = std::remove_pointer_t<T>;
            t.kind = Kind::Pointer, t.elem = TypeOf<R>(), t.name = "reference to " + t.elem->name;
            // Returns the stored pointer unchanged, so the result is null when the field is not
            // set.
            t.deref = [](void* f) -> void* { return *static_cast<R**>(f); };
        } else if constexpr (std::is_pointer_v<T>) {
            using C = std::remove_pointer_t<T>;
            t.kind = Kind::Component, t.name = C::kTypeName;
            // Reads the field as the C* it is and then converts it. Reading it as a Component*
            // directly would give a wrong address for a class whose Component base does not lie at
            // its start.
            t.getComponent = [](void* f) -> Component* { return *static_cast<C**>(f); };
            t.setComponentFrom = [](void* f, GameObject* obj) {
                // dynamic_cast also accepts classes derived from C, so a field of a base type can
                // be bound to a more specific component.
                Component* c =
                    FindComponentOf(obj, [](Component* x) { return dynamic_cast<C*>(x) != nullptr; });
                *static_cast<C**>(f) = c ? dynamic_cast<C*>(c) : nullptr;
                return c != nullptr;
            };
        } else if constexpr (IsVector<T>::value) {
            using E = typename IsVector<T>::Elem;
            t.kind = Kind::List, t.elem = TypeOf<E>(), t.name = "list of " + t.elem->name;
            t.size = [](void* l) { return static_cast<T*>(l)->size(); };
            t.at = [](void* l, size_t i) -> void* { return &(*static_cast<T*>(l))[i]; };
            // Growing adds default values at the end and shrinking drops the last elements.
            // Addresses obtained from at should be fetched again afterwards.
            t.resize = [](void* l, size_t n) {
                static_cast<T*>(l)->resize(n);
                return true;
            };
        } else if constexpr (IsArray<T>::value) {
            using E = typename IsArray<T>::Elem;
            t.kind = Kind::List, t.elem = TypeOf<E>(), t.name = "array of " + t.elem->name;
            t.size = [](void* l) { return static_cast<T*>(l)->size(); };
            t.at = [](void* l, size_t i) -> void* { return &(*static_cast<T*>(l))[i]; };
            // Changes nothing and only tells whether the length fits: an array of 3 accepts 3 and
            // refuses 2 or 4.
            t.resize = [](void* l, size_t n) { return n == static_cast<T*>(l)->size(); };
        } else {
            // Reached by types that no earlier branch took. They need a Reflect; a double or an
            // enumeration without reflection also ends up here and stops the compilation.
            t.kind = Kind::Record, t.name = "record";
            t.forEachField = &ForEachRecordField<T>;
            // Check is optional and recognised by its form: callable on a const record with a
            // std::string& and returning exactly const char*. One with another signature is
            // treated as absent, without an error.
            if constexpr (requires(const T& r, std::string& f) {
                              { r.Check(f) } -> std::same_as<const char*>;
                          })
                t.check = [](const void* r, std::string& f) { return static_cast<const T*>(r)->Check(f); };
        }
        // The test is on assignability alone, so pointer fields get a copy as well; it copies the
        // address and not what it points at. For types that cannot be assigned, copy stays null.
        if constexpr (std::is_copy_assignable_v<T>)
            t.copy = [](void* to, const void* from) { *static_cast<T*>(to) = *static_cast<const T*>(from); };
        return t;
    }();
    return &info;
}

// Finds a field of a record by name; nullptr when it has none.
struct FieldRef {
    // The address and its table travel together, since a void* alone does not tell which casts are
    // right for it. A default FieldRef has both null and tests as false.
    void* ptr = nullptr;
    const TypeInfo* type = nullptr;
    explicit operator bool() const { return ptr != nullptr; }
};
// The type has to be the table of the record at that address, because nothing in a void* lets a
// mismatch be noticed.
FieldRef FindField(void* record, const TypeInfo* type, const std::string& name);
