/*
 * Checks a gettext .mo file's header and index tables, then copies its texts into a hash map keyed
 * by the original. Load reads each number through Word and each string through Entry, which refuse
 * positions outside the bytes. The Plural-Forms header line sets the rule that FindPlural later
 * uses to pick a form.
 */
#include "platform/Catalog.h"

#include <cstdint>

namespace {
constexpr uint32_t kMagic = 0x950412de;

// Reads the 32-bit word at `at`, in the file's byte order.
bool Word(const std::string& b, size_t at, bool swapped, uint32_t& out) {
    // Comparing what remains after `at` avoids the sum at + 4, which could wrap for a huge offset.
    if (at > b.size() || b.size() - at < 4) return false;
    const auto u = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(b[at + k])); };
    out =
        swapped ? (u(0) << 24 | u(1) << 16 | u(2) << 8 | u(3)) : (u(3) << 24 | u(2) << 16 | u(1) << 8 | u(0));
    return true;
}

// The string of the table entry `index` (its length, then its offset), bounds-checked.
bool Entry(const std::string& b, uint32_t table, uint32_t index, bool swapped, std::string& out) {
    uint32_t length = 0, offset = 0;
    const size_t at = static_cast<size_t>(table) + static_cast<size_t>(index) * 8;
    if (!Word(b, at, swapped, length) || !Word(b, at + 4, swapped, offset)) return false;
    if (offset > b.size() || b.size() - offset < length) return false;
    out.assign(b, offset, length);
    return true;
}

// An empty text gives one empty part, so the result has at least one element; "a" NUL "b" gives
// two.
std::vector<std::string> SplitAtNul(const std::string& s) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t nul; (nul = s.find('\0', from)) != std::string::npos; from = nul + 1)
        parts.push_back(s.substr(from, nul - from));
    parts.push_back(s.substr(from));
    return parts;
}

// The value of one header line ("Plural-Forms: nplurals=2; plural=(n > 1);").
std::string HeaderField(const std::string& header, const std::string& name) {
    const std::string key = name + ":";
    for (size_t from = 0; from < header.size();) {
        size_t end = header.find('\n', from);
        if (end == std::string::npos) end = header.size();
        // Names are compared at the start of a line only. The value keeps the space after the
        // colon.
        if (header.compare(from, key.size(), key) == 0)
            return header.substr(from + key.size(), end - from - key.size());
        from = end + 1;
    }
    return {};
}
} // namespace

bool Catalog::Load(const std::string& bytes, std::string& problem) {
    texts_.clear();
    plural_ = PluralRule();
    uint32_t magic = 0, revision = 0, count = 0, originals = 0, translations = 0;
    if (!Word(bytes, 0, false, magic)) return problem = "too short for a catalog", false;
    // A little-endian file gives the magic number directly; otherwise the bytes are tried the
    // other way round before the file is refused.
    const bool swapped = magic != kMagic;
    if (swapped && !(Word(bytes, 0, true, magic) && magic == kMagic))
        return problem = "not a catalog (.mo)", false;
    if (!Word(bytes, 4, swapped, revision) || !Word(bytes, 8, swapped, count) ||
        !Word(bytes, 12, swapped, originals) || !Word(bytes, 16, swapped, translations))
        return problem = "too short for a catalog", false;
    // The upper 16 bits hold the major revision: 0 and 1 pass, whatever the minor one is.
    if (revision >> 16 > 1) return problem = "a catalog of an unknown revision", false;
    // A table entry takes 8 bytes, so 800 bytes can't index more than 100 texts; a wild count
    // stops before the loop.
    if (count > bytes.size() / 8) return problem = "more texts than the file can hold", false;
    std::string header;
    for (uint32_t i = 0; i < count; ++i) {
        std::string original, translation;
        if (!Entry(bytes, originals, i, swapped, original) ||
            !Entry(bytes, translations, i, swapped, translation)) {
            texts_.clear();
            return problem = "text " + std::to_string(i) + " lies outside the file", false;
        }
        // The entry with the empty original is the catalog's header, not a text to show.
        if (original.empty()) {
            header = translation;
            continue;
        }
        std::vector<std::string> forms = SplitAtNul(translation);
        bool any = false;
        for (const std::string& f : forms) any = any || !f.empty();
        // A text with no filled form is left out. One with some keeps its empty forms too, so the
        // others stay at their plural index.
        if (any) texts_[original] = std::move(forms);
    }
    // Without this line the default PluralRule set above stays in force.
    if (const std::string rule = HeaderField(header, "Plural-Forms"); !rule.empty()) {
        std::string why;
        if (!plural_.Parse(rule, why)) {
            texts_.clear();
            return problem = "its Plural-Forms cannot be read: " + why, false;
        }
    }
    return true;
}

const std::string* Catalog::Find(const std::string& msgid) const {
    auto it = texts_.find(msgid);
    if (it == texts_.end() || it->second.empty() || it->second[0].empty()) return nullptr;
    return &it->second[0];
}

const std::string* Catalog::FindPlural(const std::string& singular, const std::string& plural,
                                       unsigned long n) const {
    // A plural entry's original is stored whole, with the NUL between singular and plural, so the
    // same key is rebuilt here.
    auto it = texts_.find(singular + '\0' + plural);
    if (it == texts_.end()) return nullptr;
    const size_t form = static_cast<size_t>(plural_.FormFor(n));
    // The rule may name a form the entry lacks; that counts as untranslated.
    if (form >= it->second.size() || it->second[form].empty()) return nullptr;
    return &it->second[form];
}
