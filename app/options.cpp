/*
 * Turns the command line into an AppOptions, driven by one table that pairs each flag's help data
 * with a function storing its value. ParseArgs looks each argument up in that table, lets the
 * matching function check and write the value, and tests combinations of flags once the arguments
 * are read. Flags and UsageText draw on the same table, so a new row is both parsed and listed in
 * the help. ParseOptions wraps this for main(): it prints the error or the help and ends the
 * process, so its caller only sees options that passed.
 */
#include "app/options.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>

namespace hs::app {

namespace {

using Setter = std::function<bool(AppOptions&, const std::string& value, std::string& why)>;

// One row of the table. A null info.argument marks a flag that takes no value; ParseArgs relies on
// this to decide whether to consume the next argument. When set returns false it must have filled
// why, because that text becomes the middle of the error message.
struct Flag {
    FlagInfo info;
    Setter set;
};

// Accepts the string only if the whole of it is a number within [min, max]. Comparing end with the
// end of the string rejects "12abc", and ec catches values too large for T, such as 4294967296 for
// uint32_t. out is written only on success, so a rejected value leaves the option as it was.
template <class T>
bool ParseNumber(const std::string& s, T& out, T min, T max) {
    if (s.empty() || s[0] == '+') return false;
    T v{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < min || v > max) return false;
    out = v;
    return true;
}

// Builds a setter for an int option. The capture is by value because the setter lives in the table
// long after this call has returned, and the limits serve both the test and the message, so the
// two cannot disagree.
Setter Int(int AppOptions::*field, int min, int max) {
    return [=](AppOptions& o, const std::string& v, std::string& why) {
        if (ParseNumber(v, o.*field, min, max)) return true;
        why = "expects a whole number from " + std::to_string(min) + " to " + std::to_string(max);
        return false;
    };
}

// Empty text is refused because an empty string elsewhere means the flag was not given: main()
// tests scene and dataDir with empty(), and ParseArgs does so for screenshot, replay and
// challenge.
Setter Text(std::string AppOptions::*field) {
    return [=](AppOptions& o, const std::string& v, std::string& why) {
        if (v.empty()) {
            why = "expects a non-empty value";
            return false;
        }
        o.*field = v;
        return true;
    };
}

// The value is ignored, since ParseArgs has already refused one for a flag without an argument.
Setter Switch(bool AppOptions::*field) {
    return [=](AppOptions& o, const std::string&, std::string&) {
        o.*field = true;
        return true;
    };
}

// "A,B" or "AxB": two integers in [min, max].
bool ParsePair(const std::string& v, char sep, int& a, int& b, int min, int max) {
    // Splits at the first separator, so "1,2,3" leaves "2,3" as the second number and fails there.
    // Both halves go into locals first, so that a bad second half does not leave the first one
    // stored.
    size_t at = v.find(sep);
    if (at == std::string::npos) return false;
    int x = 0, y = 0;
    if (!ParseNumber(v.substr(0, at), x, min, max) || !ParseNumber(v.substr(at + 1), y, min, max)) return false;
    a = x;
    b = y;
    return true;
}

// Built on the first call and constant afterwards, which keeps the Flag pointer held by ParseArgs
// valid. Row order is also the order of the help text.
const std::vector<Flag>& Table() {
    static const std::vector<Flag> table = {
        {{"--headless", nullptr, "run without a window (virtual clock, no audio device)"},
         Switch(&AppOptions::headless)},
        {{"--frames", "N", "stop after N frames"}, Int(&AppOptions::frames, 1, std::numeric_limits<int>::max())},
        {{"--screenshot", "PATH", "with --headless: save the last frame as a PNG file"}, Text(&AppOptions::screenshot)},
        {{"--data-dir", "DIR", "keep save files in DIR instead of $XDG_DATA_HOME/housestack"},
         Text(&AppOptions::dataDir)},
        {{"--safe-area", "T,B", "simulate unsafe bands of T and B pixels at the top and bottom"},
         [](AppOptions& o, const std::string& v, std::string& why) {
             if (ParsePair(v, ',', o.safeAreaTop, o.safeAreaBottom, 0, 10000)) return true;
             why = "expects two pixel counts like 88,34";
             return false;
         }},
        {{"--scene", "NAME", "start in the scene NAME"}, Text(&AppOptions::scene)},
        {{"--computer-mode", nullptr, "mouse and keyboard input instead of touch"}, Switch(&AppOptions::computerMode)},
        {{"--autoplay", nullptr, "let the bot play"}, Switch(&AppOptions::autoplay)},
        {{"--seed", "N", "seed the random generators with N"},
         [](AppOptions& o, const std::string& v, std::string& why) {
             if (ParseNumber<uint32_t>(v, o.seed, 0, std::numeric_limits<uint32_t>::max())) {
                 // Zero is a valid seed, so the value alone cannot tell whether one was given;
                 // main() seeds the generators only when this is set.
                 o.hasSeed = true;
                 return true;
             }
             why = "expects a whole number from 0 to 4294967295";
             return false;
         }},
        {{"--report", nullptr,
          "print each landing of the player's own games and a summary line when one ends (the bot's report, without "
          "the bot)"},
         Switch(&AppOptions::report)},
        {{"--max-houses", "N", "with --autoplay: stop after N houses; with --report: print the summary after N houses"},
         Int(&AppOptions::maxHouses, 1, 100000)},
        {{"--autoplay-games", "N",
          "autoplay from the start: play N games in a row through the menu (implies --autoplay)"},
         [](AppOptions& o, const std::string& v, std::string& why) {
             // Asking for games in a row, one included, is asking for the bot: without it the
             // run would wait on the menu for ever.
             if (!Int(&AppOptions::autoplayGames, 1, 10000)(o, v, why)) return false;
             // Setting autoplay here also makes the combination checks in ParseArgs apply:
             // "--autoplay-games 3 --replay FILE" is refused just as "--autoplay --replay FILE"
             // is.
             o.autoplay = true;
             return true;
         }},
        {{"--level", "N",
          "play level N (1 to 20) instead of the endless game; from the start the bot presses its button"},
         Int(&AppOptions::level, 1, 20)},
        {{"--bot-error-ms", "MS",
          "the bot's timing error: each tap is off by a random time with this standard deviation (0 to 1000 ms; 0, the "
          "default, taps on time)"},
         Int(&AppOptions::botErrorMs, 0, 1000)},
        {{"--config", "FILE", "read the game configuration (BasicConfig JSON) from FILE instead of the built-in one"},
         Text(&AppOptions::configPath)},
        {{"--levels", "FILE", "read the level table (LevelTable.json) from FILE instead of the built-in one"},
         Text(&AppOptions::levelsPath)},
        {{"--fps", "N",
          "cap the frame rate in a window at N, whatever vertical sync does (headless: N frames a second of virtual "
          "time)"},
         Int(&AppOptions::fps, 1, 1000)},
        {{"--record", "FILE", "write the game played to FILE as a replay (each game of the run replaces the last)"},
         Text(&AppOptions::recordPath)},
        {{"--replay", "FILE",
          "play back a replay: a replay file, or a challenge link or code; says whether every landing matched"},
         Text(&AppOptions::replay)},
        {{"--challenge", "CODE",
          "open a challenge link or code as --replay does; a bad one is said and the game starts as usual"},
         Text(&AppOptions::challenge)},
        {{"--daily", nullptr, "play the day's challenge (the same game for everyone that UTC day)"},
         Switch(&AppOptions::daily)},
        {{"--date", "YYYY-MM-DD", "take DATE as today's date for the daily challenge"},
         [](AppOptions& o, const std::string& v, std::string& why) {
             // Tests the shape alone: ten characters, dashes at positions 4 and 7, and otherwise
             // digits or dashes. Whether the day exists in the calendar is not decided here.
             const bool shape = v.size() == 10 && v[4] == '-' && v[7] == '-' &&
                 v.find_first_not_of("0123456789-") == std::string::npos;
             if (shape) {
                 o.date = v;
                 return true;
             }
             why = "expects a date like 2025-01-31";
             return false;
         }},
        {{"--window", "WxH", "window size in pixels (also the frame size of a headless run)"},
         [](AppOptions& o, const std::string& v, std::string& why) {
             if (ParsePair(v, 'x', o.windowWidth, o.windowHeight, 64, 16384)) return true;
             why = "expects a size like 720x1280 (64 to 16384 pixels each way)";
             return false;
         }},
        {{"--xor-file", "PATH", "scramble PATH with the file XOR key (or restore a scrambled one) in place, then exit"},
         [](AppOptions& o, const std::string& v, std::string& why) {
             if (v.empty()) {
                 why = "expects the path of a file";
                 return false;
             }
             o.xorFile = v;
             return true;
         }},
        {{"--fullscreen", nullptr, "start in full screen (F11 toggles)"}, Switch(&AppOptions::fullscreen)},
        {{"--mute", nullptr, "no sound"}, Switch(&AppOptions::mute)},
        {{"--log-level", "LEVEL", "info, warning or error"},
         [](AppOptions& o, const std::string& v, std::string& why) {
             if (v == "info" || v == "warning" || v == "error") {
                 o.logLevel = v;
                 return true;
             }
             why = "expects info, warning or error";
             return false;
         }},
        {{"--help", nullptr, "show this help"}, Switch(&AppOptions::help)},
        {{"--version", nullptr, "show the version"}, Switch(&AppOptions::version)},
    };
    return table;
}

}  // namespace

const std::vector<FlagInfo>& Flags() {
    static const std::vector<FlagInfo> flags = [] {
        std::vector<FlagInfo> out;
        for (auto& f : Table()) out.push_back(f.info);
        return out;
    }();
    return flags;
}

// Stops at the first problem. A value flag given twice keeps its last value, because each setter
// overwrites the field. The loop starts at 1 since argv[0] is the program's name.
ParseResult ParseArgs(int argc, const char* const* argv) {
    ParseResult r;
    auto fail = [&](std::string msg) {
        r.ok = false;
        r.error = std::move(msg);
        return r;
    };
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i] ? argv[i] : "";
        std::string name = arg, value;
        bool inlineValue = false;
        // Only the first '=' splits, so "--config=a=b" gives the value "a=b". "--seed=" counts as
        // having an inline value, an empty one, which its setter then rejects instead of the next
        // argument being taken.
        if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inlineValue = true;
        }
        const Flag* flag = nullptr;
        for (auto& f : Table())
            if (name == f.info.name) flag = &f;
        if (!flag) {
            // The name is shown without its inline value, so "--foo=1" is reported as '--foo'.
            if (arg.rfind('-', 0) == 0) return fail("unknown option '" + name + "'");
            return fail("unexpected argument '" + arg + "'");
        }
        if (flag->info.argument) {
            if (!inlineValue) {
                if (i + 1 >= argc) return fail(name + " needs a value (" + flag->info.argument + ")");
                std::string next = argv[i + 1] ? argv[i + 1] : "";
                // "--data-dir --headless" forgot the folder; it does not name one "--headless".
                // A value that really starts with "--" can still be given as --flag=value.
                if (next.rfind("--", 0) == 0)
                    return fail(name + " needs a value (" + flag->info.argument + ") before the next flag '" + next +
                                "'");
                value = std::move(next);
                // Steps over the value just taken, or the loop would read it again as an argument
                // of its own. A value with a single dash gets this far: "--frames -5" is refused
                // by the range check, with the range in the message.
                ++i;
            }
        } else if (inlineValue) {
            return fail(name + " takes no value");
        }
        std::string why;
        // The parts join into one sentence, for example: --frames expects a whole number from 1 to
        // 2147483647, got '0'.
        if (!flag->set(r.options, value, why)) return fail(name + " " + why + ", got '" + value + "'");
    }
    // These checks wait until the loop is done, so the order in which the flags were typed does
    // not matter.
    if (!r.options.screenshot.empty() && !r.options.headless) return fail("--screenshot needs --headless");
    if (!r.options.replay.empty() && r.options.autoplay)
        return fail("--replay plays a recorded game: it takes no --autoplay");
    if (!r.options.challenge.empty() && (!r.options.replay.empty() || r.options.daily || r.options.autoplay))
        return fail("--challenge chooses the game: it takes no --replay, --daily or --autoplay");
    if (!r.options.replay.empty() && r.options.daily)
        return fail("--replay and --daily each choose the game: give one of them");
    return r;
}

std::string UsageText(const std::string& program) {
    std::string out = "Usage: " + program + " [options]\n\nOptions:\n";
    for (auto& f : Flags()) {
        std::string left = std::string("  ") + f.name;
        if (f.argument) left += std::string(" ") + f.argument;
        // Help texts line up at column 24: "  --frames N" is 12 characters and gets 12 spaces. An
        // entry of 24 or more is never cut, just followed by two spaces.
        if (left.size() < 24) left.resize(24, ' ');
        else left += "  ";
        out += left + f.help + "\n";
    }
    return out;
}

// Exits with 2 on a bad command line and 0 after the help. Errors are tested first, so "--help
// --frames 0" prints the error and not the help. --version is left for the caller to act on.
AppOptions ParseOptions(int argc, char** argv) {
    ParseResult r = ParseArgs(argc, argv);
    if (!r.ok) {
        std::fprintf(stderr, "housestack: %s (try --help)\n", r.error.c_str());
        std::exit(2);
    }
    if (r.options.help) {
        std::fputs(UsageText("housestack").c_str(), stdout);
        std::exit(0);
    }
    return r.options;
}

}  // namespace hs::app
