// The command line of the game, read through one table of options so that a new option is one
// row: GNU-style long options (`--name VALUE` or `--name=VALUE`), --help and --version.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct CommandLine {
    bool headless = false;
    bool timings = false;                    // start-up phases, frame costs and peak memory to standard error
    std::string script, saveDir, contentDir; // contentDir "": the shipped content
    bool seeded = false;
    uint64_t seed = 0;
    bool screenGiven = false;
    int width = 1280, height = 720;
    bool autoplay = false;       // the autoplay bot plays every level that is started
    float reaction = 1.0f;       // the bot's seconds per tap
    std::string style = "bot";   // the bot's play style (app/PlayStyle.h)
    std::string language = "en"; // the language asked for the game's own texts (a tag: en, pt-BR)
    bool languageGiven = false;  // --language was given (else: the stored choice, or the default)
};

// Whether the game's own texts are written in `language` (or a language near it: fr for fr-CA);
// another tag falls back to English.
bool LanguageAvailable(const std::string& language);

struct CommandLineOption {
    const char* name;      // without the leading dashes
    const char* valueName; // nullptr: a switch that takes no value
    const char* help;      // one line for --help
    // Applies the option (value is "" for a switch); false with a message on a bad value.
    std::function<bool(CommandLine&, const std::string& value, std::string& problem)> apply;
};

// Every option the game takes, in the order --help lists them (without --help and --version).
const std::vector<CommandLineOption>& CommandLineOptions();

enum class CommandLineAction { Run, Help, Version, Error };

// Reads argv into `out`. Error: `problem` says what is wrong in GNU wording.
CommandLineAction ParseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& problem);

// The text of --help (defaultContent: where the shipped content was found, shown as the default).
std::string HelpText(const std::string& defaultContent);
// The text of --version.
std::string VersionText();
