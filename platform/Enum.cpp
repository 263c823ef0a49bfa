/*
 * Looks enumeration members up in both directions by scanning the list in declared order, so
 * NameOf gives the first name when two members share a number.
 */
#include "platform/Enum.h"

#include "platform/Numbers.h"

#include <cstdlib>

const char* EnumInfo::NameOf(int32_t value) const {
    for (const auto& [name, v] : members)
        if (v == value) return name;
    return nullptr;
}

bool EnumInfo::Parse(std::string_view text, int32_t& value) const {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // value is written only on success, so blank text leaves it as it was.
    if (text.empty()) return false;
    for (const auto& [name, v] : members) {
        if (text == name) {
            value = v;
            return true;
        }
    }
    // A number is accepted when it is one of the declared values.
    int32_t n = 0;
    if (numbers::ParseInt32(text, n) && Has(n)) {
        value = n;
        return true;
    }
    return false;
}
