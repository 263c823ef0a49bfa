// The game's texts in other languages: plural rules, compiled catalogs, named placeholders, and
// the English text (with one log line) wherever a catalog lacks one.
#include "platform/Catalog.h"
#include "platform/Engine.h"
#include "platform/PluralRule.h"
#include "platform/Texts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {
// A compiled catalog as msgfmt writes one (little-endian, no hash table); a plural's original is
// "singular\0plural" and its translation the forms joined by NULs.
std::string MakeMo(std::vector<std::pair<std::string, std::string>> entries) {
    // The format wants the originals in sorted order, because readers may look them up by binary
    // search. It also puts the header entry, whose original is empty, first. The entries are taken
    // by value so that they can be sorted here.
    std::sort(entries.begin(), entries.end());
    const uint32_t n = static_cast<uint32_t>(entries.size());
    std::string out;
    // Appends 32 bits with the lowest byte first, whatever the byte order of the machine.
    auto word = [&out](uint32_t w) {
        for (int k = 0; k < 4; ++k) out += static_cast<char>((w >> (8 * k)) & 0xFF);
    };
    // The header is seven words, 28 bytes. Each table then has 8 bytes for an entry, its length
    // and its offset. With two entries the originals' table is at 28, the translations' at 44 and
    // the first string at 60.
    const uint32_t originals = 28, translations = originals + 8 * n;
    uint32_t at = translations + 8 * n;
    // Magic number, revision, count, the offsets of both tables, then size and offset of a hash
    // table that is absent. The comma operator runs the calls from left to right, so they land in
    // this order.
    word(0x950412de), word(0), word(n), word(originals), word(translations), word(0), word(0);
    std::string strings;
    // The first pass writes the originals' table and the second the translations', while the
    // strings collect separately in the same order. That way the running offset matches where each
    // string ends up.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& e : entries) {
            const std::string& s = pass == 0 ? e.first : e.second;
            // The stored length leaves out the closing NUL, but the offset moves past it. A
            // plural's inner NUL is part of its length.
            word(static_cast<uint32_t>(s.size())), word(at);
            strings += s + '\0';
            at += static_cast<uint32_t>(s.size() + 1);
        }
    return out + strings;
}

// The text that a catalog stores as the translation of the empty original. PluralRule finds its
// rule on the Plural-Forms line.
std::string Header(const char* plural) {
    return std::string("Content-Type: text/plain; charset=UTF-8\nPlural-Forms: ") + plural + "\n";
}

// Joins two strings with a NUL between them. Written as one literal, the text would be cut at that
// NUL when turned into a std::string.
std::string Nul(const char* a, const char* b) { return std::string(a) + '\0' + b; }

// Each test ends on English, as every other suite expects.
struct TextsTest : ::testing::Test {
    // The current catalog is shared by the whole program, so a language left in use would change
    // the texts that later tests see.
    void TearDown() override { texts::UseCatalog(0, Catalog()); }
};
} // namespace

TEST(PluralRule, EachLanguagesRulePicksItsForm) {
    struct Case {
        const char* header;
        std::vector<std::pair<unsigned long, int>> forms; // n -> form
    } cases[] = {
        {"nplurals=2; plural=(n != 1);", {{0, 1}, {1, 0}, {2, 1}, {21, 1}}},
        {"nplurals=2; plural=(n > 1);", {{0, 0}, {1, 0}, {2, 1}, {100, 1}}},
        {"nplurals=1; plural=0;", {{0, 0}, {1, 0}, {7, 0}}},
        // Three forms with && || % and a nested choice (the Slavic kind of rule).
        {"nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : "
         "2);",
         {{1, 0}, {21, 0}, {11, 2}, {2, 1}, {24, 1}, {12, 2}, {5, 2}, {0, 2}}},
        // A rule that names a form the header does not have picks the first one.
        {"nplurals=2; plural=n;", {{0, 0}, {1, 1}, {5, 0}}},
        {"nplurals=2; plural=!(n <= 1);", {{0, 0}, {1, 0}, {2, 1}}},
    };
    for (const Case& c : cases) {
        PluralRule rule;
        std::string problem;
        ASSERT_TRUE(rule.Parse(c.header, problem)) << c.header << ": " << problem;
        // In the three-form rule, 24 ends in 4 and 24 is at least 20, so it takes form 1. 12 ends
        // in 2, but 12 is neither below 10 nor at least 20, so it falls through to form 2.
        for (const auto& [n, form] : c.forms) EXPECT_EQ(rule.FormFor(n), form) << c.header << " n=" << n;
    }
}

TEST(PluralRule, AnUnreadableRuleIsRefusedAndTheOldOneKept) {
    // The parentheses balance and the rule would mean just n, so it is the depth of 200 that gets
    // it refused.
    const std::string deep =
        "nplurals=2; plural=" + std::string(200, '(') + "n" + std::string(200, ')') + ";";
    for (const std::string& header :
         {std::string("plural=(n != 1);"), std::string("nplurals=2;"), std::string("nplurals=0; plural=0;"),
          std::string("nplurals=2; plural=(n != 1;"), std::string("nplurals=2; plural=n ? 1;"),
          std::string("nplurals=2; plural=x;"), std::string("nplurals=2; plural=n 1;"), deep,
          "nplurals=2; plural=" + std::string(2000, 'n') + ";"}) {
        PluralRule rule;
        std::string problem;
        EXPECT_FALSE(rule.Parse(header, problem)) << header.substr(0, 60);
        EXPECT_FALSE(problem.empty());
        // A new rule starts out as English, with form 0 for one and form 1 for other numbers, and
        // a failed Parse must not change that.
        EXPECT_EQ(rule.FormFor(1), 0) << "English's rule stays";
        EXPECT_EQ(rule.FormFor(2), 1);
    }
    PluralRule rule;
    std::string problem;
    // The rule is well formed, so Parse accepts it. Working it out must then fall back to the
    // first form and not stop the program.
    EXPECT_TRUE(rule.Parse("nplurals=2; plural=n/0;", problem)) << "divides by zero only when used";
    EXPECT_EQ(rule.FormFor(3), 0);
}

TEST(Catalog, ReadsTextsAndPluralsOfACompiledCatalog) {
    Catalog c;
    std::string problem;
    // The entries are given out of order on purpose of no test here, since MakeMo sorts them. The
    // header's rule makes 0 and 1 singular.
    ASSERT_TRUE(c.Load(MakeMo({{"", Header("nplurals=2; plural=(n > 1);")},
                               {"Next", "Suivant"},
                               {"Empty", ""},
                               {Nul("{n} customer", "{n} customers"), Nul("{n} client", "{n} clients")}}),
                       problem))
        << problem;
    ASSERT_NE(c.Find("Next"), nullptr);
    EXPECT_EQ(*c.Find("Next"), "Suivant");
    EXPECT_EQ(c.Find("Empty"), nullptr) << "an empty translation is no translation";
    EXPECT_EQ(c.Find("Retry"), nullptr);
    EXPECT_EQ(*c.FindPlural("{n} customer", "{n} customers", 0), "{n} client") << "French: 0 is singular";
    EXPECT_EQ(*c.FindPlural("{n} customer", "{n} customers", 2), "{n} clients");
    // The singular matches but the plural does not, and a plural text is found only when both do.
    EXPECT_EQ(c.FindPlural("{n} customer", "{n} people", 2), nullptr);
}

TEST(Catalog, RefusesWhatIsNoWellFormedCatalog) {
    const std::string good = MakeMo({{"", Header("nplurals=2; plural=(n != 1);")}, {"Next", "Weiter"}});
    std::string badMagic = good, pastEnd = good, hugeCount = good;
    badMagic[0] = 'X';
    // Entry 1 of the originals' table starts at byte 36 with its length, and its offset fills
    // bytes 40 to 43. Byte 43 is the highest, so the offset becomes more than two thousand
    // million.
    pastEnd[43] = '\x7f'; // the second original's offset points far past the end
    // Bytes 8 to 11 hold the count, which becomes 16777215. Tables for that many entries cannot
    // fit in this small file.
    hugeCount[8] = '\xff', hugeCount[9] = '\xff', hugeCount[10] = '\xff';
    const std::string badRule = MakeMo({{"", Header("nplurals=2; plural=(n !! 1);")}, {"Next", "Weiter"}});
    // Besides the damaged copies there is an empty file, a right magic number with nothing after
    // it, a header cut at 20 of its 28 bytes, and a sound file whose plural rule cannot be read.
    // That last one must be refused as a whole.
    for (const std::string& bytes : {std::string(), std::string("\xde\x12\x04\x95", 4), badMagic, pastEnd,
                                     hugeCount, good.substr(0, 20), badRule}) {
        Catalog c;
        std::string problem;
        EXPECT_FALSE(c.Load(bytes, problem)) << bytes.size();
        EXPECT_FALSE(problem.empty());
        EXPECT_EQ(c.size(), 0u);
    }
    // The other byte order reads as well.
    std::string big = good;
    // Reverses each word of the header and of both tables, which end at byte 60 for two entries.
    // The strings after them are bytes and stay as they are.
    for (size_t w = 0; w < 28 + 16 * 2; w += 4)
        std::swap(big[w], big[w + 3]), std::swap(big[w + 1], big[w + 2]);
    Catalog c;
    std::string problem;
    ASSERT_TRUE(c.Load(big, problem)) << problem;
    EXPECT_EQ(*c.Find("Next"), "Weiter");
}

TEST(Texts, PlaceholdersGoWhereTheTranslationPutsThem) {
    struct Case {
        const char* pattern;
        std::string filled;
    } cases[] = {
        {"{served} of {goal} served", "3 of 8 served"},
        {"{goal} to serve, {served} done", "8 to serve, 3 done"},
        {"{served}{served}", "33"},
        {"{unknown} {served", "{unknown} {served"}, // what is no placeholder stays as written
        {"", ""},
        {"{}", "{}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(texts::Fill(c.pattern, {{"served", 3}, {"goal", 8}}), c.filled) << c.pattern;
}

TEST_F(TextsTest, TextsComeInTheCatalogsLanguageAndEnglishWhereItHasNone) {
    Catalog fr;
    std::string problem;
    ASSERT_TRUE(fr.Load(MakeMo({{"", Header("nplurals=2; plural=(n > 1);")},
                                {"Next", "Suivant"},
                                {"{served} of {goal} served", "{goal} attendus, {served} servis"},
                                {Nul("{n} customer walked out", "{n} customers walked out"),
                                 Nul("{n} client est parti", "{n} clients sont partis")}}),
                        problem));
    // From here until the next UseCatalog, lookups go through this small French catalog.
    texts::UseCatalog(texts::LanguageIndexFor("fr"), fr);
    Engine engine;
    EXPECT_EQ(texts::Tr("Next"), "Suivant");
    EXPECT_EQ(texts::Tr("{served} of {goal} served", {{"served", 3}, {"goal", 8}}), "8 attendus, 3 servis");
    EXPECT_EQ(texts::TrN("{n} customer walked out", "{n} customers walked out", 1), "1 client est parti");
    // The form comes from the catalog's rule, where 0 is singular. English would say "0
    // customers".
    EXPECT_EQ(texts::TrN("{n} customer walked out", "{n} customers walked out", 0), "0 client est parti");
    EXPECT_EQ(texts::TrN("{n} customer walked out", "{n} customers walked out", 3), "3 clients sont partis");
    EXPECT_TRUE(engine.events.lines().empty());

    // Missing: the English text, never an empty one, and one log line for each text however often.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(texts::Tr("Retry"), "Retry");
        // The plural text is asked for with 2 and with 1, but the log goes by its singular, so
        // both share one line.
        EXPECT_EQ(texts::TrN("{n} diamond", "{n} diamonds", 2), "2 diamonds");
        EXPECT_EQ(texts::TrN("{n} diamond", "{n} diamonds", 1), "1 diamond");
    }
    EXPECT_EQ(engine.events.lines(),
              (std::vector<std::string>{"log info no fr text for \"Retry\": shown in English",
                                        "log info no fr text for \"{n} diamond\": shown in English"}));

    // English is the language the texts are written in: nothing is missing there.
    texts::UseCatalog(0, Catalog());
    // Drops the two lines logged above, so that the last check sees only what the English lookups
    // add.
    engine.events.Clear();
    EXPECT_EQ(texts::Tr("Next"), "Next");
    EXPECT_EQ(texts::TrN("{n} customer walked out", "{n} customers walked out", 1), "1 customer walked out");
    EXPECT_TRUE(engine.events.lines().empty());
}

TEST(Texts, ALanguageTagFindsTheNearestLanguage) {
    struct Case {
        const char* tag;
        const char* code; // nullptr: none
    } cases[] = {
        {"en", "en"},       {"en-GB", "en"},       {"fr", "fr"},     {"fr_CA", "fr"},
        {"de-AT", "de"},    {"de_DE.UTF-8", "de"}, {"es-419", "es"}, {"pt-BR", "pt_BR"},
        {"PT_br", "pt_BR"}, {"pt-PT", "pt_BR"},    {"pt", "pt_BR"},  {"it_IT@euro", "it"},
        {"nl", nullptr},    {"", nullptr},         {"C", nullptr},   {"zh-Hant", nullptr},
    };
    for (const Case& c : cases) {
        // The table expects upper and lower case, and - and _, to count the same, and an encoding
        // or @ suffix to be ignored. If the region has no catalog the language decides, so pt-PT
        // finds pt_BR.
        const int i = texts::LanguageIndexFor(c.tag);
        if (!c.code)
            EXPECT_EQ(i, -1) << c.tag;
        else
            EXPECT_STREQ(i >= 0 ? texts::Languages()[static_cast<size_t>(i)].code : "none", c.code) << c.tag;
    }
}

TEST_F(TextsTest, EachShippedCatalogReadsAndNamesItsLanguage) {
    // Index 0 is English, which loads no catalog. The others need their compiled catalogs in the
    // build's locale folder.
    for (size_t i = 0; i < texts::Languages().size(); ++i) {
        std::string problem;
        EXPECT_TRUE(texts::UseLanguage(static_cast<int>(i), SHORTORDER_LOCALE_DIR, problem))
            << texts::Languages()[i].code << ": " << problem;
        EXPECT_EQ(texts::CurrentLanguage(), static_cast<int>(i));
    }
    std::string problem;
    // Index 1 is French, as the path in the message shows. The loop above left the last language
    // of the list in use, so the check for index 0 below proves that the failed load switched back
    // to English.
    EXPECT_FALSE(texts::UseLanguage(1, "/no/such/folder", problem));
    EXPECT_NE(problem.find("/no/such/folder/fr/LC_MESSAGES/shortorder.mo"), std::string::npos) << problem;
    EXPECT_EQ(texts::CurrentLanguage(), 0) << "a catalog that cannot be read leaves English";
    EXPECT_TRUE(texts::UseLanguage(0, "/no/such/folder", problem)) << "English needs no catalog";
}
