// Plays levels with the autoplay bot at several reaction times and seeds, in one or more play
// styles, and writes one CSV line per run (tools/balance.sh turns them into docs/balance.md and
// docs/balance.png).
//
//   shortorder_balance [--content DIR] [--restaurants DONUT,STEAK,...] [--levels 1,5,26-30]
//                      [--reactions 0.5,1.5,3] [--styles bot,impatient,...] [--seeds N]
//                      [--first-seed N] [--assist] [--csv FILE] [--check]
//
// With --assist every run plays in assist mode (the last column of the CSV says which).
// With --check it exits 1 when the quickest reaction time of a style loses a run, or a level is
// won by no run of a style, and names the runs.
#include "app/Balance.h"
#include "app/PlayStyle.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {
// Empty pieces are dropped, so "a,,b," gives a and b, and an empty string gives an empty list.
// Callers use that empty result to notice a missing value. Spaces are kept as part of a piece.
std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream in(s);
    std::string part;
    while (std::getline(in, part, ','))
        if (!part.empty()) out.push_back(part);
    return out;
}

// Turns "1,5,26-30" into the seven levels 1, 5, 26, 27, 28, 29 and 30. Order and repeats are kept,
// so a level named twice is played twice. After a false return the list may be partly filled and
// is not to be used.
bool ParseLevels(const std::string& s, std::vector<int>& levels) {
    levels.clear();
    for (const std::string& part : Split(s)) {
        int lo = 0, hi = 0;
        // The range form is tried first, since the single-number form would also match the 26 of
        // "26-30". Nothing is left to do in the body: the scan has filled both ends.
        if (std::sscanf(part.c_str(), "%d-%d", &lo, &hi) == 2) {
        } else if (std::sscanf(part.c_str(), "%d", &lo) == 1) {
            hi = lo;
        } else {
            return false;
        }
        // Levels count from 1 to 30 here, and one bad entry or backward range refuses the whole
        // list.
        if (lo < 1 || hi > 30 || lo > hi) return false;
        for (int l = lo; l <= hi; ++l) levels.push_back(l);
    }
    return !levels.empty();
}

// Packs a run's orders into one CSV field, joined by ';' because ',' separates the columns. Three
// of food A, two of kind x and one of kind y, become "A=3;A.x=2;A.y=1".
std::string Kinds(const LevelResult& r) {
    std::string out;
    for (const auto& [food, count] : r.orderedItems) {
        if (!out.empty()) out += ';';
        out += food + "=" + std::to_string(count);
        auto it = r.orderedKinds.find(food);
        // A food without recorded kinds is listed by its total alone.
        if (it == r.orderedKinds.end()) continue;
        for (const auto& [kind, n] : it->second) out += ";" + food + "." + kind + "=" + std::to_string(n);
    }
    return out;
}

// Returns 2 so that main can return the call directly, which keeps a bad command line apart from
// the 1 used for failed runs and checks.
int Usage(const std::string& problem) {
    std::fprintf(stderr,
                 "shortorder_balance: %s\n"
                 "usage: shortorder_balance [--content DIR] [--restaurants LIST] [--levels LIST] "
                 "[--reactions LIST] [--styles LIST] [--seeds N] [--first-seed N] [--assist] [--csv FILE] "
                 "[--check]\n",
                 problem.c_str());
    return 2;
}
} // namespace

// Reads all options first, then opens the output, then plays each combination of restaurant,
// level, style, reaction time and seed, in that nesting. Rows are written as runs finish, so their
// order follows the loops.
int main(int argc, char** argv) {
    std::string content = SHORTORDER_SOURCE_CONTENT, csvPath;
    std::vector<std::string> restaurants = {"DONUT", "STEAK", "ICECREAM", "BURGER"};
    std::vector<int> levels;
    for (int l = 1; l <= 30; ++l) levels.push_back(l);
    std::vector<float> reactions = {0.5f, 1.5f, 3.0f};
    // Without --styles only the first listed play style is used.
    std::vector<std::string> styles = {PlayStyleNames().front()};
    int seeds = 3, firstSeed = 1;
    bool check = false, assist = false;
    for (int i = 1; i < argc; ++i) {
        std::string k = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read it as an option.
        // At the end of the line it gives an empty string, which the checks for levels, reactions,
        // styles and both seed options refuse.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (k == "--content") {
            content = value();
        } else if (k == "--restaurants") {
            restaurants = Split(value());
        } else if (k == "--levels") {
            if (!ParseLevels(value(), levels)) return Usage("--levels takes e.g. 1,5,26-30");
        } else if (k == "--reactions") {
            reactions.clear();
            // Text that is not a number becomes 0 and is caught by the check for times above 0.
            for (const std::string& s : Split(value())) reactions.push_back(std::strtof(s.c_str(), nullptr));
            if (reactions.empty()) return Usage("--reactions takes e.g. 0.5,1.5,3");
            // Written as !(r > 0) so that a NaN, which strtof accepts as input, is refused too; r
            // <= 0 would let it through.
            for (float r : reactions)
                if (!(r > 0)) return Usage("reaction times must be above 0");
        } else if (k == "--styles") {
            styles = Split(value());
            if (styles.empty()) return Usage("--styles takes e.g. bot,impatient");
            // Makes each style once just to learn whether its name is known; the seed of 1 has no
            // bearing on the runs.
            for (const std::string& s : styles)
                if (!MakePlayStyle(s, 1)) return Usage(s + " is not a play style");
        } else if (k == "--seeds") {
            // atoi gives 0 for text that is not a number, so the check below covers that as well.
            seeds = std::atoi(value().c_str());
            if (seeds < 1) return Usage("--seeds takes a number from 1");
        } else if (k == "--first-seed") {
            firstSeed = std::atoi(value().c_str());
            if (firstSeed < 1) return Usage("--first-seed takes a number from 1");
        } else if (k == "--csv") {
            csvPath = value();
        } else if (k == "--assist") {
            assist = true;
        } else if (k == "--check") {
            check = true;
        } else {
            return Usage("unknown option " + k);
        }
    }
    // Opened before the first run, so a path that cannot be written is reported before any level
    // is played. It is declared outside the block because csv may refer to it until the end of
    // main.
    std::ofstream csvFile;
    if (!csvPath.empty()) {
        csvFile.open(csvPath);
        if (!csvFile) return Usage("cannot write " + csvPath);
    }
    std::ostream& csv = csvPath.empty() ? std::cout : csvFile;
    // These 23 names must stay in the same order as the values streamed for each run below; a new
    // column needs adding in both places.
    csv << "restaurant,level,task,reaction,seed,won,loss,played,limit,needed,served,missed,missesAllowed,"
           "diamonds,toCome,generated,stillComing,taps,reachedAt,missedAtTarget,orders,style,assist\n";

    BalancePlayer player(content);
    // Copied from the list itself, so the exact float comparison in the check below does match the
    // runs at this reaction time.
    float quickest = reactions.front();
    for (float r : reactions) quickest = std::min(quickest, r);
    int problems = 0;
    for (const std::string& name : restaurants) {
        int32_t value = 0;
        if (!EnumInfoFor<EnumRestaurantNames>().Parse(name, value))
            return Usage(name + " is not a restaurant");
        for (int level : levels)
            for (const std::string& style : styles) {
                // Counts over all reaction times and seeds of one style at one level. With the
                // defaults that is 3 times 3, so a single win in nine runs is enough for the level
                // to count as winnable.
                int wins = 0;
                for (float reaction : reactions)
                    for (int seed = firstSeed; seed < firstSeed + seeds; ++seed) {
                        // Filled afresh for every run, so nothing carries over from the one
                        // before. With a first seed of 4 and 3 seeds, the seeds are 4, 5 and 6.
                        LevelRun run;
                        run.restaurant = static_cast<EnumRestaurantNames>(value);
                        // The command line and the CSV count levels from 1, the run from 0.
                        run.levelIndex = level - 1;
                        run.reaction = reaction;
                        run.seed = static_cast<uint64_t>(seed);
                        run.style = style;
                        run.assist = assist;
                        LevelResult res;
                        std::string error;
                        // False means the run could not be played, which is not the same as a lost
                        // level: the whole program stops, with the rows so far already streamed.
                        if (!player.Play(run, res, error)) {
                            std::fprintf(stderr, "shortorder_balance: %s level %d: %s\n", name.c_str(), level,
                                         error.c_str());
                            return 1;
                        }
                        wins += res.won ? 1 : 0;
                        csv << name << ',' << level << ',' << res.task << ',' << reaction << ',' << seed
                            << ',' << (res.won ? 1 : 0) << ',' << res.lossReason << ',' << res.playSeconds
                            << ',' << res.limit << ',' << res.needed << ',' << res.served << ',' << res.missed
                            << ',' << res.missesAllowed << ',' << res.diamonds << ',' << res.toCome << ','
                            << res.generated << ',' << (res.customersStillComing ? 1 : 0) << ',' << res.taps
                            << ',' << res.reachedAt << ',' << res.missedAtTarget << ',' << Kinds(res) << ','
                            << style << ',' << (assist ? 1 : 0) << '\n';
                        // Each lost run at the quickest time counts as a problem of its own, while
                        // slower losses matter only through the win count.
                        if (check && reaction == quickest && !res.won) {
                            std::fprintf(stderr, "%s level %d: the %.1f s %s player lost (seed %d, %s)\n",
                                         name.c_str(), level, reaction, style.c_str(), seed,
                                         res.lossReason.c_str());
                            ++problems;
                        }
                    }
                // Adds to the losses counted above: with the defaults, a style that loses all nine
                // runs of a level gives 3 problems for the quickest time and 1 here, 4 in all.
                if (check && wins == 0) {
                    std::fprintf(stderr, "%s level %d: no run of the %s player won it\n", name.c_str(), level,
                                 style.c_str());
                    ++problems;
                }
            }
    }
    csv.flush();
    // Without --check nothing raises the count, so lost levels leave the exit code at 0.
    return problems > 0 ? 1 : 0;
}
