// Command-line options of the housestack program: one table of flags (name, argument, help) that
// both the parser and --help read. Parsed once in main(), before the engine starts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hs::app {

struct AppOptions {
    bool headless = false;      ///< no window: virtual clock, no audio device
    int frames = -1;            ///< stop after this many frames (-1: run until quit)
    std::string screenshot;     ///< headless: save the last frame as this PNG
    std::string dataDir;        ///< overrides the persistent data folder
    int safeAreaTop = 0;        ///< simulated unsafe band at the top, pixels
    int safeAreaBottom = 0;     ///< simulated unsafe band at the bottom, pixels
    std::string scene;          ///< scene to start in (empty: the game's default)
    bool computerMode = false;  ///< mouse and keyboard input instead of touch
    bool autoplay = false;      ///< the bot plays
    bool report = false;        ///< print the landings and the summary of the player's own games
    bool hasSeed = false;
    uint32_t seed = 0;       ///< random seed (when hasSeed)
    int maxHouses = -1;      ///< autoplay: stop after this many houses; report: sum up after them (-1: no limit)
    int autoplayGames = 1;   ///< autoplay from the start scene: games played in a row
    int level = 0;           ///< the level to play, 1 to 20 (0: the endless game of 开始游戏)
    int botErrorMs = 0;      ///< the bot's timing error, ms (standard deviation; 0: on time)
    std::string configPath;  ///< read the configuration from this file (empty: the built-in one)
    std::string levelsPath;  ///< read the level table from this file (empty: the built-in one)
    int fps = -1;            ///< target frame rate (-1: the display's)
    int windowWidth = 0;     ///< window size in pixels (0: fit the desktop)
    int windowHeight = 0;
    bool fullscreen = false;
    bool mute = false;
    std::string logLevel = "info";  ///< info, warning or error
    std::string xorFile;            ///< scramble or restore this file with the XOR key, then exit
    std::string recordPath;         ///< write each finished game here as a replay file
    std::string replay;             ///< play back this replay file, challenge link or code
    std::string challenge;  ///< a challenge link or code from a page's address (a bad one: the game starts as usual)
    bool daily = false;     ///< start in the day's challenge
    std::string date;       ///< the day taken as today (YYYY-MM-DD; empty: the clock's)
    bool help = false;
    bool version = false;
};

/// One flag of the table.
struct FlagInfo {
    const char* name;      ///< "--frames"
    const char* argument;  ///< "N", or nullptr for a switch
    const char* help;
};
const std::vector<FlagInfo>& Flags();

/// The outcome of parsing: options, or a one-line error for the user.
struct ParseResult {
    AppOptions options;
    bool ok = true;
    std::string error;
};

/// Parses argv (argv[0] is the program). Accepts "--flag value" and "--flag=value"; in the first
/// form an argument starting with "--" is the next flag, never a value.
ParseResult ParseArgs(int argc, const char* const* argv);

/// The --help text.
std::string UsageText(const std::string& program);

/// Parses, and on a bad flag prints "housestack: <error>" and a usage hint to stderr and exits
/// with code 2; on --help prints the usage and exits 0 (--version is left to main).
AppOptions ParseOptions(int argc, char** argv);

}  // namespace hs::app
