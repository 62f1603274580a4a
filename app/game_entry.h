// The seam between the program's main() and the game: main() parses flags, opens a backend and
// then calls these, in this order, outside any frame. The game's version lives in
// game_entry.cpp.
#pragma once

#include <string>

#include "app/options.h"

namespace hs::app {

/// Registers the game's scenes, assets and services. Called once before the backend opens (the
/// pictures are painted meanwhile) and before the first scene loads.
void SetupGame(const AppOptions& options);
/// Reads what the flags name for the games (--replay's file, link or code, --record's path,
/// --date); on a problem prints one line ("housestack: ...") and returns the exit status 2, else
/// 0. Called before SetupGame.
int PrepareGameOptions(const AppOptions& options);
/// The scene to start in when --scene is not given (the game scene for --replay and --daily).
std::string DefaultScene();
/// Why the main loop stopped.
enum class LoopEnd {
    Quit,         ///< the game or the player asked (the window closed, Q, the bot finished)
    Frames,       ///< --frames N frames ran
    Interrupted,  ///< SIGINT or SIGTERM
};
/// Called once after the main loop ends (the scene is still loaded); returns the exit code.
int FinishGame(const AppOptions& options, LoopEnd end);

}  // namespace hs::app
