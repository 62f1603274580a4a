/*
 * Checks the command-line parser through tables of argument lists, and the usage text against the
 * table of flags. An accepted row pairs its arguments with a predicate over the resulting options;
 * a rejected row pairs them with a piece of the expected error. Both kinds go through one helper
 * that puts a program name in front, since the parser is given a whole argv. The loops use EXPECT
 * and print the arguments, so a failing row names itself and the rows after it still run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/options.h"

namespace hs::app {
namespace {

// The pointers in `argv` borrow from `args`, which is this function's own copy and dies on return,
// so the result must hold its own strings. The list has no closing null pointer as main's has: the
// count is the only bound the parser gets.
ParseResult Parse(std::vector<std::string> args) {
    std::vector<const char*> argv{"housestack"};
    for (auto& a : args) argv.push_back(a.c_str());
    return ParseArgs(static_cast<int>(argv.size()), argv.data());
}

// For failure messages only: {"--frames", "7"} gives "--frames 7". An argument with spaces in it
// shows no border.
std::string Join(const std::vector<std::string>& v) {
    std::string out;
    for (auto& s : v) out += (out.empty() ? "" : " ") + s;
    return out;
}

// The check sees all the options, so a row can also demand that a field was left alone, as the
// `--report` row does with `autoplay`.
struct GoodCase {
    std::vector<std::string> args;
    std::function<bool(const AppOptions&)> check;
};

TEST(AppOptions, AcceptedFlagsSetTheirFields) {
    // `hasSeed` is tested beside `seed` because 0 is a valid seed and must differ from none given.
    // 4294967295 is the largest 32-bit value; the next number up is among the rejected rows of the
    // test below.
    const std::vector<GoodCase> cases = {
        {{}, [](auto& o) { return !o.headless && o.frames == -1 && o.scene.empty() && o.logLevel == "info"; }},
        {{"--headless", "--frames", "120", "--screenshot", "/tmp/a.png"},
         [](auto& o) { return o.headless && o.frames == 120 && o.screenshot == "/tmp/a.png"; }},
        {{"--frames=7"}, [](auto& o) { return o.frames == 7; }},
        {{"--xor-file", "/tmp/save.bin"}, [](auto& o) { return o.xorFile == "/tmp/save.bin"; }},
        {{"--data-dir", "/tmp/x y"}, [](auto& o) { return o.dataDir == "/tmp/x y"; }},
        // Spelled with '=', a value may start with dashes.
        {{"--data-dir=--odd", "--headless"}, [](auto& o) { return o.dataDir == "--odd" && o.headless; }},
        {{"--data-dir", "-x"}, [](auto& o) { return o.dataDir == "-x"; }},
        {{"--safe-area", "88,34"}, [](auto& o) { return o.safeAreaTop == 88 && o.safeAreaBottom == 34; }},
        {{"--scene", "GameScene", "--computer-mode"}, [](auto& o) { return o.scene == "GameScene" && o.computerMode; }},
        {{"--autoplay", "--seed", "4294967295", "--max-houses", "30"},
         [](auto& o) { return o.autoplay && o.hasSeed && o.seed == 4294967295u && o.maxHouses == 30; }},
        {{"--seed", "0"}, [](auto& o) { return o.hasSeed && o.seed == 0; }},
        // Watching a player's game is not asking the bot to play it.
        {{"--report", "--max-houses=3"}, [](auto& o) { return o.report && !o.autoplay && o.maxHouses == 3; }},
        {{"--autoplay", "--autoplay-games", "3", "--config", "my.json"},
         [](auto& o) { return o.autoplayGames == 3 && o.configPath == "my.json"; }},
        {{"--autoplay"}, [](auto& o) { return o.autoplayGames == 1 && o.configPath.empty(); }},
        // Games in a row ask for the bot, one game too (without it the run would wait on the menu).
        {{"--autoplay-games", "2"}, [](auto& o) { return o.autoplay && o.autoplayGames == 2; }},
        {{"--autoplay-games", "1"}, [](auto& o) { return o.autoplay && o.autoplayGames == 1; }},
        {{"--fps", "30", "--window", "540x960", "--fullscreen", "--mute"},
         [](auto& o) {
             return o.fps == 30 && o.windowWidth == 540 && o.windowHeight == 960 && o.fullscreen && o.mute;
         }},
        {{"--log-level", "warning"}, [](auto& o) { return o.logLevel == "warning"; }},
        {{"--autoplay", "--level", "20", "--bot-error-ms", "80", "--levels", "t.json"},
         [](auto& o) { return o.level == 20 && o.botErrorMs == 80 && o.levelsPath == "t.json"; }},
        {{"--autoplay"}, [](auto& o) { return o.level == 0 && o.botErrorMs == 0; }},  // endless, on time
        {{"--help"}, [](auto& o) { return o.help; }},
        {{"--version"}, [](auto& o) { return o.version; }},
        {{"--scene", "a", "--scene", "b"}, [](auto& o) { return o.scene == "b"; }},  // last one wins
    };
    for (auto& c : cases) {
        ParseResult r = Parse(c.args);
        // A failed parse does not end the row: the check still runs on whatever options came back,
        // so one run shows both the error and the wrong field.
        EXPECT_TRUE(r.ok) << "args: " << Join(c.args) << "\nerror: " << r.error;
        EXPECT_TRUE(c.check(r.options)) << "args: " << Join(c.args);
    }
}

TEST(AppOptions, BadInputGivesOneLineErrorNamingTheProblem) {
    // Numeric rows sit just outside the range where they can: 0 and 21 for levels 1 to 20,
    // 4294967296 for the seed. A leading dash alone does not make a value missing: `--frames -5`
    // must fail as a bad number, while `--frames --autoplay` must fail as a flag without its
    // value.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--frames"}, "--frames needs a value (N)"},
        // A flag is never taken as the value of the flag before it.
        {{"--data-dir", "--headless"}, "--data-dir needs a value (DIR) before the next flag '--headless'"},
        {{"--screenshot", "--frames", "3", "--headless"},
         "--screenshot needs a value (PATH) before the next flag '--frames'"},
        {{"--headless", "--frames", "--autoplay"}, "--frames needs a value (N) before the next flag '--autoplay'"},
        {{"--frames", "ten"}, "--frames expects a whole number"},
        {{"--frames", "0"}, "--frames expects a whole number"},
        {{"--frames", "-5"}, "--frames expects a whole number"},
        {{"--frames", "12x"}, "got '12x'"},
        {{"--frames", "99999999999"}, "--frames expects a whole number"},
        {{"--seed", "4294967296"}, "--seed expects"},
        {{"--seed", "-1"}, "--seed expects"},
        {{"--autoplay-games", "0"}, "--autoplay-games expects a whole number from 1"},
        {{"--config"}, "--config needs a value (FILE)"},
        {{"--xor-file="}, "--xor-file expects the path of a file"},
        {{"--safe-area", "10"}, "--safe-area expects two pixel counts"},
        {{"--safe-area", "10,-1"}, "--safe-area expects"},
        {{"--window", "720"}, "--window expects a size"},
        {{"--window", "10x10"}, "--window expects a size"},
        {{"--log-level", "verbose"}, "--log-level expects info, warning or error"},
        {{"--level", "0"}, "--level expects a whole number from 1 to 20"},
        {{"--level", "21"}, "--level expects a whole number from 1 to 20"},
        {{"--bot-error-ms", "-3"}, "--bot-error-ms expects a whole number from 0 to 1000"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--scene="}, "--scene expects a non-empty value"},
        {{"--screenshot", "a.png"}, "--screenshot needs --headless"},
    };
    for (auto& [args, fragment] : cases) {
        ParseResult r = Parse(args);
        EXPECT_FALSE(r.ok) << "args: " << Join(args);
        // The fragment may stand anywhere in the message, so wording around it can change without
        // touching the table.
        EXPECT_NE(r.error.find(fragment), std::string::npos)
            << "args: " << Join(args) << "\nexpected to contain: " << fragment << "\nactual: " << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    }
}

TEST(AppOptions, HelpListsEveryFlagOfTheTable) {
    std::string usage = UsageText("housestack");
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(usage.rfind("Usage: housestack [options]", 0), 0u);
    for (auto& f : Flags()) {
        // `argument` is null for a flag that takes no value, and the line is then the bare name.
        // The parentheses are needed because + binds tighter than ?:.
        std::string line = std::string(f.name) + (f.argument ? std::string(" ") + f.argument : "");
        EXPECT_NE(usage.find(line), std::string::npos) << line;
        EXPECT_NE(usage.find(f.help), std::string::npos) << f.help;
    }
}

}  // namespace
}  // namespace hs::app
