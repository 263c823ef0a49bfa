// One language's texts: a compiled gettext catalog (.mo), read into memory. A text is found by
// its English original (and, for plurals, its English plural); what the catalog does not hold is
// answered with nullptr, so the caller can fall back to the English text.
#pragma once

#include "platform/PluralRule.h"

#include <string>
#include <unordered_map>
#include <vector>

class Catalog {
public:
    // Reads the bytes of a .mo file (either byte order). False, with the problem, for anything
    // that is not a well-formed catalog; the catalog is then empty.
    bool Load(const std::string& bytes, std::string& problem);

    // The translation of msgid, or nullptr when the catalog has none (or an empty one).
    const std::string* Find(const std::string& msgid) const;
    // The form for n of a plural text, or nullptr when the catalog has none.
    const std::string* FindPlural(const std::string& singular, const std::string& plural,
                                  unsigned long n) const;

    // Every translation held (each form of a plural).
    template <class F>
    void ForEachTranslation(F f) const {
        for (const auto& entry : texts_)
            for (const std::string& form : entry.second) f(form);
    }

    const PluralRule& plural() const { return plural_; }
    size_t size() const { return texts_.size(); }

private:
    // Key: msgid, or msgid NUL msgid_plural; value: the forms (one for a plain text).
    std::unordered_map<std::string, std::vector<std::string>> texts_;
    PluralRule plural_;
};
