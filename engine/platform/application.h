// Application: facts about the running program and the services the platform offers it: the
// persistent data folder, the data and streaming-assets folders, version and product name,
// focus and minimised state with focus listeners, quitting, opening an address or a folder with
// the desktop's handler. Main thread only (quitRequested() may be read from anywhere).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace hs {

struct Application {
    /// Where save records live: --data-dir if given, else $XDG_DATA_HOME/housestack (an
    /// absolute XDG_DATA_HOME only), else ~/.local/share/housestack. Created on first use. Empty
    /// when there is no home folder and nothing else names one.
    static std::string persistentDataFolder();
    /// The folder persistentDataFolder() names, without making it (cheap enough to ask every
    /// frame whether the folder has changed).
    static std::string persistentDataFolderName();
    /// Overrides the persistent data folder (the --data-dir flag); empty restores the default.
    /// A leading "~" or "~/" stands for the home folder.
    static void SetPersistentDataFolder(const std::string& dir);

    struct DataFolderCheck {
        bool usable = false;
        std::string folder;
        /// Why the folder cannot be used (empty when usable).
        std::string problem;
    };
    /// Whether the persistent data folder exists (or can be made) and takes a new file: checked
    /// once, by creating and removing a probe file, and remembered until the folder is changed.
    static const DataFolderCheck& CheckPersistentDataFolder();
    /// The program's read-only data: "<executable's folder>/data" when that exists (an
    /// installed or packaged game), else the source tree's assets/ (a build tree), else the
    /// executable's folder.
    static std::string dataFolder();
    /// dataFolder()/StreamingAssets.
    static std::string streamingAssetsFolder();
    static std::string version();  ///< the project version, "0.1.0"
    static std::string productName() { return "Housestack"; }
    /// The platform's name ("Linux"), from uname.
    static std::string platform();
    static bool isPhone() { return false; }

    /// Mirrors Time::targetFps (-1: the display's rate).
    static int targetFps();
    static void SetTargetFps(int fps);

    static bool isFocused();
    static bool isMinimized();
    /// Backends report window state here; a focus change calls the listeners.
    static void SetFocused(bool focused);
    static void SetMinimized(bool minimized);
    /// Called with the new focus state on every change (the game pauses on focus loss).
    /// Returns an id for RemoveFocusListener.
    static int AddFocusListener(std::function<void(bool)> listener);
    static void RemoveFocusListener(int id);

    /// Asks the main loop to stop after the current frame.
    static void Quit();
    static bool quitRequested();

    /// From now on SIGINT and SIGTERM ask the main loop to stop after the current frame (as
    /// Quit does) instead of killing the program, so it can end cleanly; a second signal of the
    /// same kind kills it as usual. Call once, before the loop.
    static void CatchStopSignals();
    /// The signal that asked to stop (SIGINT, SIGTERM), or 0.
    static int stopSignal();

    /// Opens an http(s), mailto or file address with xdg-open. The address is passed as one
    /// argument, never through a shell; anything else is refused with a logged error.
    static bool OpenLink(const std::string& url);
    /// Opens an existing folder in the file manager (as a file:// address).
    static bool OpenFolder(const std::string& path);
    /// True for the addresses OpenLink accepts.
    static bool CanOpenLink(const std::string& url, std::string* why = nullptr);
    /// "file://" + the absolute path, percent-encoded.
    static std::string FileURL(const std::string& absolutePath);

    /// Starts a program detached from ours; argv[0] is looked up on PATH. Replaceable so tests
    /// can see what would run.
    using SpawnFn = std::function<bool(const std::vector<std::string>& argv, std::string* error)>;
    static void SetSpawnFunction(SpawnFn fn);  ///< nullptr restores posix_spawnp
    static bool SpawnDetached(const std::vector<std::string>& argv, std::string* error);

    /// Forgets overrides, listeners and quit/focus state (tests).
    static void ResetState();
};

}  // namespace hs
