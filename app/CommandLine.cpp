/*
 * Turns argv into a CommandLine by looking each argument up in one static table of options and
 * running that row's apply function, which checks the value and stores it. HelpText walks the same
 * table, so a new row is parsed and listed at once. Parsing stops at the first problem, or at
 * --help or --version, and fields set by earlier arguments stay set. The rule that --headless
 * needs a script is tested after the last argument, so the two may come in either order.
 */
#include "app/CommandLine.h"

#include "app/PlayStyle.h"
#include "platform/Numbers.h"
#include "platform/Texts.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#ifndef SHORTORDER_VERSION
// A build that defines no version reports 0. VersionText appends the macro to a std::string, so a
// definition has to be a string.
#define SHORTORDER_VERSION "0"
#endif

namespace {

// Takes any text, even none: --script= stores an empty name, which the --headless check then
// counts as no script.
bool Text(std::string& field, const std::string& value, std::string&) {
    field = value;
    return true;
}

// Numbers are read strictly, as the runner reads them: the whole text, digits only (no blanks,
// no sign), in range.
bool Seed(CommandLine& c, const std::string& v, std::string& problem) {
    // The comma expression fills problem and then yields false, so message and failure leave in
    // one statement; the other readers do the same.
    if (!numbers::ParseSeed(v, c.seed))
        return problem = "--seed needs a whole number, got '" + v + "'", false;
    // The seed field starts at 0, so the flag is what tells a given seed from none.
    c.seeded = true;
    return true;
}

bool Screen(CommandLine& c, const std::string& v, std::string& problem) {
    if (!numbers::ParseSize(v, 16384, c.width, c.height))
        return problem = "--screen needs WxH, e.g. 1280x720, got '" + v + "'", false;
    c.screenGiven = true;
    return true;
}

bool Reaction(CommandLine& c, const std::string& v, std::string& problem) {
    float seconds = 0;
    // Written as !(seconds > 0) so that a NaN is refused too; 0 is refused and exactly 60 is
    // accepted.
    if (!numbers::ParseFloat(v, seconds) || !(seconds > 0) || seconds > 60)
        return problem = "--reaction needs seconds above 0, e.g. 1.5, got '" + v + "'", false;
    c.reaction = seconds;
    return true;
}

bool Style(CommandLine& c, const std::string& v, std::string& problem) {
    const std::vector<std::string>& names = PlayStyleNames();
    // The match is exact, including case; the comma expression stores the name and returns true.
    if (std::find(names.begin(), names.end(), v) != names.end()) return c.style = v, true;
    std::string known;
    for (const std::string& n : names) known += (known.empty() ? "" : ", ") + n;
    return problem = "--style needs one of " + known + ", got '" + v + "'", false;
}

// A language tag as systems give it: two or three letters, then optionally a region or script
// after a hyphen or underscore (en, fr, pt-BR, zh_Hant). Nothing else reaches the game.
bool Language(CommandLine& c, const std::string& v, std::string& problem) {
    // Counts the leading letters: 2 for pt-BR, 3 for a bare three-letter code. The cast matters
    // because isalpha is undefined for negative char values, which bytes beyond ASCII can be.
    size_t letters = 0;
    while (letters < v.size() && std::isalpha(static_cast<unsigned char>(v[letters]))) ++letters;
    bool ok = letters >= 2 && letters <= 3 && v.size() <= 16;
    if (ok && letters < v.size()) {
        // Something must follow the separator: in "pt-" letters is 2 and the size 3, so it is
        // refused.
        ok = (v[letters] == '-' || v[letters] == '_') && letters + 1 < v.size();
        // Further separators may follow, so zh_Hant_TW passes.
        for (size_t i = letters + 1; ok && i < v.size(); ++i)
            ok = std::isalnum(static_cast<unsigned char>(v[i])) || v[i] == '-' || v[i] == '_';
    }
    if (!ok) return problem = "--language needs a language code such as en or pt-BR, got '" + v + "'", false;
    c.language = v;
    // The language field starts as "en", so only this flag tells --language en from no choice.
    c.languageGiven = true;
    return true;
}

// Finds whole names only, so an abbreviation such as --head is unknown. The pointer leads into the
// static table and stays valid after the call.
const CommandLineOption* FindOption(const std::string& name) {
    for (const CommandLineOption& o : CommandLineOptions())
        if (name == o.name) return &o;
    return nullptr;
}

} // namespace

const std::vector<CommandLineOption>& CommandLineOptions() {
    // Built once, on the first call. The help texts are kept untranslated here and go through Tr
    // in HelpText, so they follow the language in use when help is printed. A switch's apply
    // returns its own assignment, which is true and so also reports success.
    static const std::vector<CommandLineOption> options{
        {"headless", nullptr, texts::TrLater("run the script without a window or audio device"),
         [](CommandLine& c, const std::string&, std::string&) { return c.headless = true; }},
        {"script", "FILE", texts::TrLater("run the runner script FILE (- for standard input)"),
         [](CommandLine& c, const std::string& v, std::string& p) { return Text(c.script, v, p); }},
        {"save-dir", "DIR", texts::TrLater("keep the stored settings in DIR (created when missing)"),
         [](CommandLine& c, const std::string& v, std::string& p) { return Text(c.saveDir, v, p); }},
        {"content", "DIR", texts::TrLater("read the game's content from DIR"),
         [](CommandLine& c, const std::string& v, std::string& p) { return Text(c.contentDir, v, p); }},
        {"seed", "N", texts::TrLater("seed the random source with N"), Seed},
        {"screen", "WxH", texts::TrLater("the screen size in pixels (default 1280x720)"), Screen},
        {"timings", nullptr,
         texts::TrLater("tell the start-up phases, frame costs and peak memory on standard error"),
         [](CommandLine& c, const std::string&, std::string&) { return c.timings = true; }},
        {"autoplay", nullptr, texts::TrLater("let the autoplay bot play every level that is started"),
         [](CommandLine& c, const std::string&, std::string&) { return c.autoplay = true; }},
        {"reaction", "SECONDS", texts::TrLater("the autoplay bot's seconds per tap (default 1)"), Reaction},
        {"style", "NAME", texts::TrLater("the autoplay bot's play style (default bot)"), Style},
        {"language", "CODE",
         texts::TrLater("the language of the game's own texts, such as fr or pt-BR (default: the one chosen "
                        "in the settings, else the system's; en with --script)"),
         Language},
    };
    return options;
}

CommandLineAction ParseCommandLine(int argc, const char* const* argv, CommandLine& out,
                                   std::string& problem) {
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // The shortest option is two dashes and one character. So "-h" and a bare "--" are
        // reported as unrecognized options, while "-" alone and plain words are unexpected
        // arguments.
        if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
            problem = (arg.size() > 1 && arg[0] == '-') ? "unrecognized option '" + arg + "'"
                                                        : "unexpected argument '" + arg + "'";
            return CommandLineAction::Error;
        }
        std::string name = arg.substr(2), value;
        size_t eq = name.find('=');
        bool inlineValue = eq != std::string::npos;
        // Splits at the first '=', so a value may hold more of them. For --seed=7, eq is 4: the
        // value "7" is copied out before the name is cut to "seed".
        if (inlineValue) value = name.substr(eq + 1), name.resize(eq);
        // These two have no row in the table, so they are handled before the lookup; later
        // arguments are not read.
        if (name == "help" || name == "version") {
            if (inlineValue)
                return problem = "option '--" + name + "' doesn't allow an argument",
                       CommandLineAction::Error;
            return name == "help" ? CommandLineAction::Help : CommandLineAction::Version;
        }
        const CommandLineOption* option = FindOption(name);
        if (!option) return problem = "unrecognized option '--" + name + "'", CommandLineAction::Error;
        if (!option->valueName && inlineValue)
            return problem = "option '--" + name + "' doesn't allow an argument", CommandLineAction::Error;
        // The next argument is taken as the value whatever it looks like, which lets "--script -"
        // name standard input. Advancing i keeps the loop from reading it again as an option.
        if (option->valueName && !inlineValue) {
            if (i + 1 >= argc)
                return problem = "option '--" + name + "' requires an argument", CommandLineAction::Error;
            value = argv[++i];
        }
        // An option given twice is applied twice, so the later value wins.
        if (!option->apply(out, value, problem)) return CommandLineAction::Error;
    }
    if (out.headless && out.script.empty())
        return problem = "--headless needs --script FILE", CommandLineAction::Error;
    return CommandLineAction::Run;
}

bool LanguageAvailable(const std::string& language) { return texts::LanguageIndexFor(language) >= 0; }

std::string HelpText(const std::string& defaultContent) {
    std::string text =
        texts::Tr(
            "Usage: shortorder [OPTION]...\n"
            "Play Short Order, a restaurant time-management game, in a window; with --script, drive\n"
            "the game from a script of runner commands (in the window, or without one with --headless).\n") +
        "\n";
    // Help starts in column 24. "  --seed N" has 10 characters and is padded with 14 blanks; a
    // left part of 22 or more would leave no gap, so its help moves to the next line, indented by
    // 24.
    auto row = [&text](const std::string& left, const std::string& help) {
        std::string l = "  " + left;
        if (l.size() < 24)
            l.resize(24, ' ');
        else
            l += "\n" + std::string(24, ' ');
        text += l + help + "\n";
    };
    for (const CommandLineOption& o : CommandLineOptions()) {
        std::string left = std::string("--") + o.name + (o.valueName ? std::string(" ") + o.valueName : "");
        std::string help = texts::Tr(o.help);
        // The names are C strings, so == would compare addresses instead of text.
        if (std::strcmp(o.name, "content") == 0 && !defaultContent.empty())
            help += " " + texts::Tr("(default: {folder})", {{"folder", defaultContent}});
        row(left, help);
    }
    // Added by hand, as the table does not hold these two.
    row("--help", texts::Tr("display this help and exit"));
    row("--version", texts::Tr("output version information and exit"));
    text +=
        "\n" +
        texts::Tr("In the window, F11 or Alt+Enter switches full screen; Escape goes back.\n"
                  "Exit status: 0 when all went well (or every check of the script passed), 1 when the game\n"
                  "could not start or a check failed, 2 for a bad command line or a script command that\n"
                  "could not run.\n");
    return text;
}

std::string VersionText() { return std::string("shortorder (Short Order) ") + SHORTORDER_VERSION + "\n"; }
