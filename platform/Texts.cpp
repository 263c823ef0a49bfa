/*
 * Looks up the game's English texts in the current language's catalog and fills in their
 * placeholders. One State, shared by the whole process, holds the language, its catalog and the
 * texts already logged as missing; Load and UseCatalog replace it whole, so a switch also restarts
 * that log. Tr and TrN take the catalog's text, or the English one when it has none, and Fill puts
 * the values in. SetLocaleDir has to come before the UseLanguage that takes no folder.
 */
#include "platform/Texts.h"

#include "platform/Catalog.h"
#include "platform/Events.h"
#include "platform/FileReader.h"

#include <cctype>
#include <set>

namespace texts {
namespace {
// Catalogs are a few dozen kilobytes; a cap far above keeps an absurd file out.
constexpr size_t kMaxCatalogBytes = 4u << 20;

struct State {
    int language = 0;
    Catalog catalog;
    std::set<std::string> reported; // the texts already logged as missing in this language
};
State& Current() {
    static State state;
    return state;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// English is the language the texts are written in: a text no catalog holds is English already.
void ReportMissing(const std::string& msgid) {
    State& s = Current();
    if (s.language == 0 || !s.reported.insert(msgid).second) return;
    Log::Info(std::string("no ") + Languages()[static_cast<size_t>(s.language)].code + " text for \"" +
              msgid + "\": shown in English");
}
} // namespace

// Index 0 must stay English: a fresh State starts there, ReportMissing keeps quiet for it and Load
// lets its catalog be absent.
const std::vector<Language>& Languages() {
    // The French name is two literals because a hex escape takes in each hex digit that follows:
    // in one literal, \xA7 would swallow the a of ais.
    static const std::vector<Language> languages = {
        {"en", "English"},
        {"fr", "Fran\xC3\xA7"
               "ais"},
        {"de", "Deutsch"},
        {"es", "Espa\xC3\xB1ol"},
        {"pt_BR", "Portugu\xC3\xAAs (Brasil)"},
        {"it", "Italiano"},
    };
    return languages;
}

int LanguageIndexFor(const std::string& tag) {
    // Language and region, without an encoding or variant: "pt_BR.UTF-8" -> "pt", "br".
    std::string t = Lower(tag.substr(0, tag.find_first_of(".@")));
    for (char& c : t)
        if (c == '-') c = '_';
    const std::string language = t.substr(0, t.find('_'));
    const std::string region = t.find('_') == std::string::npos ? "" : t.substr(t.find('_') + 1, 2);
    const std::vector<Language>& all = Languages();
    // The first entry that shares only the language is kept while the search for a better one goes
    // on. pt-PT becomes pt_pt, which pt_br does not equal, so 4 is the answer; fr-CA gives 1 at
    // once, since the code fr equals the language alone.
    int fallback = -1;
    for (size_t i = 0; i < all.size(); ++i) {
        const std::string code = Lower(all[i].code);
        const std::string codeLanguage = code.substr(0, code.find('_'));
        if (codeLanguage != language) continue;
        if (code == language || code == language + "_" + region) return static_cast<int>(i);
        if (fallback < 0) fallback = static_cast<int>(i);
    }
    return fallback;
}

namespace {
bool Load(int index, const std::string& localeDir, std::string& problem) {
    State& s = Current();
    // Clearing first means that each failure below leaves English with no catalog, not the
    // previous language.
    s = State();
    if (index < 0 || static_cast<size_t>(index) >= Languages().size())
        return problem = "no language " + std::to_string(index), false;
    const std::string code = Languages()[static_cast<size_t>(index)].code;
    const std::string path = localeDir + "/" + code + "/LC_MESSAGES/shortorder.mo";
    std::string bytes;
    files::ReadProblem read;
    if (!files::ReadRegular(path, kMaxCatalogBytes, bytes, read)) {
        if (index == 0 && read.why == files::ReadProblem::Why::Absent) return true; // English as written
        return problem = path + ": " + read.Describe(kMaxCatalogBytes), false;
    }
    // Read into a local, so that a catalog that fails to load never reaches the State.
    Catalog catalog;
    if (!catalog.Load(bytes, problem)) return problem = path + ": " + problem, false;
    s.language = index;
    s.catalog = std::move(catalog);
    return true;
}

std::function<void(int)>& Listener() {
    static std::function<void(int)> listener;
    return listener;
}
void Told(int index) {
    if (Listener()) Listener()(index);
}
} // namespace

void OnLanguageUsed(std::function<void(int)> listener) { Listener() = std::move(listener); }

bool UseLanguage(int index, const std::string& localeDir, std::string& problem) {
    const bool used = Load(index, localeDir, problem);
    // After a failed load this is 0, so the listener hears of the language really in use, not the
    // one asked for.
    Told(CurrentLanguage());
    return used;
}

std::string& LocaleDirHeld() {
    static std::string dir;
    return dir;
}
void SetLocaleDir(std::string localeDir) { LocaleDirHeld() = std::move(localeDir); }
const std::string& LocaleDir() { return LocaleDirHeld(); }
bool UseLanguage(int index, std::string& problem) { return UseLanguage(index, LocaleDir(), problem); }

void UseCatalog(int index, const Catalog& catalog) {
    State& s = Current();
    s = State();
    // An index out of range leaves plain English and, unlike UseLanguage, tells the listener
    // nothing.
    if (index < 0 || static_cast<size_t>(index) >= Languages().size()) return;
    s.language = index;
    s.catalog = catalog;
    Told(index);
}

int CurrentLanguage() { return Current().language; }

std::string Tr(const char* msgid) {
    if (const std::string* t = Current().catalog.Find(msgid)) return *t;
    ReportMissing(msgid);
    return msgid;
}

std::string Tr(const char* msgid, std::initializer_list<Arg> args) { return Fill(Tr(msgid), args); }

std::string TrN(const char* singular, const char* plural, long n, std::initializer_list<Arg> args) {
    const unsigned long count = n < 0 ? static_cast<unsigned long>(-n) : static_cast<unsigned long>(n);
    std::string pattern;
    if (const std::string* t = Current().catalog.FindPlural(singular, plural, count)) {
        pattern = *t;
    } else {
        ReportMissing(singular);
        pattern = count == 1 ? singular : plural;
    }
    // {n} is filled in before the caller's args, so an arg also named n finds nothing left to
    // replace.
    std::string filled = Fill(pattern, {{"n", n}});
    return args.size() ? Fill(filled, args) : filled;
}

std::string Fill(const std::string& pattern, std::initializer_list<Arg> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size();) {
        const size_t open = pattern.find('{', i);
        if (open == std::string::npos) {
            out.append(pattern, i, std::string::npos);
            break;
        }
        out.append(pattern, i, open - i);
        const size_t close = pattern.find('}', open);
        const Arg* found = nullptr;
        if (close != std::string::npos)
            for (const Arg& a : args)
                if (pattern.compare(open + 1, close - open - 1, a.name) == 0) found = &a;
        if (found) {
            // The scan moves on in pattern, not in out, so braces inside a value are not expanded.
            out += found->value;
            i = close + 1;
        } else {
            // Only the brace is passed over, and the search resumes right behind it: in "{
            // {count}" the first brace pairs with the far one, names no arg and is copied, then
            // {count} is found.
            out += '{';
            i = open + 1;
        }
    }
    return out;
}

} // namespace texts
