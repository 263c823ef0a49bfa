// The game's own texts in the player's language. Code writes each text in English inside Tr or
// TrN (the extraction script finds them there); the current catalog gives its translation, and a
// text the catalog lacks is shown in English, with one log line the first time.
//
// Placeholders are named, {count}, so that a translation can put them in its own order:
//     Tr("{served} of {goal} served", {{"served", 3}, {"goal", 8}})
//     TrN("{n} customer walked out", "{n} customers walked out", 3)   // {n} is the count
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class Catalog;

namespace texts {

// A value for a named placeholder.
struct Arg {
    Arg(const char* n, std::string v) : name(n), value(std::move(v)) {}
    Arg(const char* n, const char* v) : name(n), value(v) {}
    Arg(const char* n, int v) : name(n), value(std::to_string(v)) {}
    Arg(const char* n, long v) : name(n), value(std::to_string(v)) {}
    const char* name;
    std::string value;
};

// The languages the game is written in, in the order the settings list them. `code` names the
// catalog (po/CODE.po), `ownName` is how the language calls itself.
struct Language {
    const char* code;
    const char* ownName;
};
const std::vector<Language>& Languages();
// The index in Languages() of a tag as systems and players give it (fr, fr-CA, pt_BR, PT-br,
// de_DE.UTF-8): the exact language and region first, then the language alone; -1 when none fits.
// A Portuguese tag other than Brazil's takes Brazilian Portuguese, the one Portuguese we have.
int LanguageIndexFor(const std::string& tag);

// The texts of the language at `index` from the catalogs in localeDir
// (localeDir/CODE/LC_MESSAGES/shortorder.mo); English (index 0) needs none and reads one if it is
// there. False, with the problem, when the catalog cannot be read: the texts are then English.
bool UseLanguage(int index, const std::string& localeDir, std::string& problem);
// Where the catalogs are, for UseLanguage without a folder (set once at start).
void SetLocaleDir(std::string localeDir);
const std::string& LocaleDir();
bool UseLanguage(int index, std::string& problem);
// Uses a catalog read elsewhere (tests), as the language at `index`.
void UseCatalog(int index, const Catalog& catalog);
// Called with the index of each language put in use (the page shows its own texts in it).
void OnLanguageUsed(std::function<void(int)> listener);
// The index in Languages() of the language in use.
int CurrentLanguage();

// The text in the current language (msgid when the catalog lacks it).
std::string Tr(const char* msgid);
std::string Tr(const char* msgid, std::initializer_list<Arg> args);
// The form for n of a text with a plural; {n} stands for n.
std::string TrN(const char* singular, const char* plural, long n, std::initializer_list<Arg> args = {});
// A text kept in English in a table, to be passed to Tr later (found by the extraction script).
constexpr const char* TrLater(const char* msgid) { return msgid; }

// Puts each {name} of pattern's args in its place; other braces stay as they are.
std::string Fill(const std::string& pattern, std::initializer_list<Arg> args);

} // namespace texts
