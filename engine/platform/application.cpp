/*
 * Decides where the program keeps its files, tracks window focus and requests to stop, and hands
 * links and folders to the desktop. Most state sits in one lazily built object behind A(), which
 * takes no lock; the two values a signal handler writes are separate atomics. An override from
 * SetPersistentDataFolder wins over the environment in persistentDataFolderName, on which the
 * creating and checking methods build. OpenFolder turns a path into a file address for OpenLink,
 * which vets it and starts the handler through SpawnDetached, so a replaced spawn function sees
 * both.
 */
#include "engine/platform/application.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/persistent_storage.h"

extern char** environ;

namespace hs {

namespace fs = std::filesystem;

namespace {

struct AppState {
    // Empty means no override, so the environment decides the folder.
    std::string dataDirOverride;
    bool dataFolderChecked = false;
    Application::DataFolderCheck dataFolderCheck;
    // The browser storage's problem when the folder was last checked (web build).
    std::string storageProblem;
    bool focused = true;
    bool minimized = false;
    std::map<int, std::function<void(bool)>> focusListeners;
    // Ids only grow until ResetState, so the id of a removed listener is not handed to a later
    // one.
    int nextListenerId = 1;
    Application::SpawnFn spawn;
};

AppState& A() {
    static AppState s;
    return s;
}

std::atomic<bool> g_quit{false};
// Written by the signal handler: lock-free atomics are safe to touch there.
std::atomic<int> g_stopSignal{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

void OnStopSignal(int sig) {
    // The signal is stored before the flag, so a loop that sees the quit request raised here also
    // finds stopSignal() set.
    g_stopSignal.store(sig);
    g_quit.store(true);
}

// Takes HOME only when it is absolute, then the user database entry under the same rule; an empty
// result means neither served.
std::string HomeDir() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    if (passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') return pw->pw_dir;
    return {};
}

// The /proc link names the running binary wherever it was started from; the current directory
// stands in only when the link cannot be read.
std::string ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path(ec).string();
    return exe.parent_path().string();
}

bool StartsWithNoCase(const std::string& s, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// posix_spawnp with the child in its own session so closing our terminal does not take the file
// manager with it. The child is reaped by a detached thread so it never lingers as a zombie.
bool PosixSpawn(const std::vector<std::string>& argv, std::string* error) {
    if (argv.empty()) {
        if (error) *error = "nothing to run";
        return false;
    }
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // The spawn call finds the end of the arguments by this null. The other pointers borrow from
    // argv, which outlives the call.
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads end-of-file at once instead of competing with us for the terminal's input.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
#ifdef POSIX_SPAWN_SETSID
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
#endif
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so rc and not errno goes to strerror. Zero
    // means the child was started, not that it did its work.
    int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        if (error) *error = argv[0] + ": " + std::strerror(rc);
        return false;
    }
    // pid is copied because the thread outlives this call. The wait is repeated only when a signal
    // interrupts it, and the exit status is dropped.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
    return true;
}

}  // namespace

// With XDG_DATA_HOME=/x the result is "/x/housestack"; with a relative value and HOME=/home/u it
// is "/home/u/.local/share/housestack".
std::string Application::persistentDataFolderName() {
    if (!A().dataDirOverride.empty()) return A().dataDirOverride;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules say a relative value is invalid and must be ignored.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/housestack";
    if (std::string home = HomeDir(); !home.empty()) return home + "/.local/share/housestack";
    return {};
}

// The name is returned even when the folder could not be made, so a non-empty result does not
// prove that it exists.
std::string Application::persistentDataFolder() {
    std::string dir = persistentDataFolderName();
    if (dir.empty()) return {};
    // Whether it can be made is said once, by CheckPersistentDataFolder.
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
}

void Application::SetPersistentDataFolder(const std::string& given) {
    // Cleared before either branch, so going back to the default also forces a new check.
    A().dataFolderChecked = false;
    if (given.empty()) {
        A().dataDirOverride.clear();
        return;
    }
    std::string dir = given;
    // With home /home/u, "~/saves" loses its "~" and becomes "/home/u/saves". "~other" is not
    // expanded and counts as a relative name.
    if (dir == "~" || dir.rfind("~/", 0) == 0) {
        std::string home = HomeDir();
        if (!home.empty()) dir = home + dir.substr(1);
    }
    std::error_code ec;
    // Made absolute now, so a later change of the working directory cannot move the saves.
    fs::path p = fs::absolute(dir, ec);
    A().dataDirOverride = ec ? dir : p.lexically_normal().string();
    // A trailing separator would give "dir//Save" in joined paths.
    while (A().dataDirOverride.size() > 1 && A().dataDirOverride.back() == '/') A().dataDirOverride.pop_back();
}

const Application::DataFolderCheck& Application::CheckPersistentDataFolder() {
    AppState& a = A();
    // In a page the folder is memory that the browser's storage keeps: when that storage turns
    // out to keep nothing, the folder cannot be used for saves any more than a full disk.
    const std::string storage = PersistentStorageProblem();
    // The remembered answer holds only while the storage reports the same problem, since that can
    // change without the folder being set again.
    if (a.dataFolderChecked && storage == a.storageProblem) return a.dataFolderCheck;
    a.dataFolderChecked = true;
    a.storageProblem = storage;
    DataFolderCheck& c = a.dataFolderCheck;
    // The result is rebuilt in place, so a reference returned earlier shows the new answer after a
    // recheck.
    c = {};
    c.folder = persistentDataFolder();
    if (!storage.empty()) {
        c.problem = storage;
        return c;
    }
    if (c.folder.empty()) {
        c.problem = "there is no home folder (HOME is not set) and no --data-dir was given";
        return c;
    }
    std::error_code ec;
    if (!fs::is_directory(c.folder, ec)) {
        if (fs::exists(c.folder, ec)) {
            c.problem = "something that is not a folder stands in its place";
        } else {
            // persistentDataFolder() already tried this but dropped its error; trying again yields
            // the reason to report.
            fs::create_directories(c.folder, ec);
            c.problem = "it cannot be created (" + ec.message() + ")";
        }
        return c;
    }
    std::string probe = c.folder + "/.housestack-write-test-" + std::to_string(getpid());
    // O_EXCL makes the open fail if the name is taken, so the probe never truncates or removes a
    // file that was already there.
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        c.problem = std::string("it cannot be written (") + std::strerror(errno) + ")";
        return c;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    c.usable = true;
    return c;
}

std::string Application::dataFolder() {
    std::error_code ec;
    std::string exeDir = ExecutableDir();
    if (fs::is_directory(exeDir + "/data", ec)) return exeDir + "/data";
#ifdef HS_SOURCE_ASSETS_DIR
    if (fs::is_directory(HS_SOURCE_ASSETS_DIR, ec)) return HS_SOURCE_ASSETS_DIR;
#endif
    return exeDir;
}

std::string Application::streamingAssetsFolder() { return dataFolder() + "/StreamingAssets"; }

std::string Application::version() {
#ifdef HS_VERSION
    return HS_VERSION;
#else
    return "0.1.0";
#endif
}

std::string Application::platform() {
    utsname u{};
    if (uname(&u) == 0) return u.sysname;
    return "Linux";
}

int Application::targetFps() { return Time::targetFps; }
// Zero and negative rates are all stored as -1, the one value that stands for the display's rate.
void Application::SetTargetFps(int fps) { Time::targetFps = fps <= 0 ? -1 : fps; }

bool Application::isFocused() { return A().focused; }
bool Application::isMinimized() { return A().minimized; }

void Application::SetFocused(bool focused) {
    if (A().focused == focused) return;
    // Stored before the calls, so a listener that asks isFocused() gets the new state.
    A().focused = focused;
    // A listener may add or remove listeners.
    auto listeners = A().focusListeners;
    for (auto& [id, fn] : listeners)
        if (fn) fn(focused);
}

void Application::SetMinimized(bool minimized) { A().minimized = minimized; }

int Application::AddFocusListener(std::function<void(bool)> listener) {
    int id = A().nextListenerId++;
    A().focusListeners.emplace(id, std::move(listener));
    return id;
}

void Application::RemoveFocusListener(int id) { A().focusListeners.erase(id); }

void Application::Quit() { g_quit = true; }
bool Application::quitRequested() { return g_quit; }

void Application::CatchStopSignals() {
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    // One-shot: the handler goes back to the default after the first signal, so a second
    // Ctrl-C stops a program that is slow to finish.
    sa.sa_flags = SA_RESETHAND | SA_RESTART;
    // The reset to default works per signal: after a first SIGINT, a first SIGTERM is still
    // caught.
    for (int sig : {SIGINT, SIGTERM})
        if (sigaction(sig, &sa, nullptr) != 0)
            Log::Warning(std::string("Application: cannot catch signal ") + strsignal(sig) + ": " +
                         std::strerror(errno));
}

int Application::stopSignal() { return g_stopSignal; }

// On success why is left untouched, so callers should read it only after a false result.
bool Application::CanOpenLink(const std::string& url, std::string* why) {
    auto fail = [&](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    if (url.empty()) return fail("empty address");
    // The unsigned type matters: as negative chars, UTF-8 bytes from 0x80 up would fall below 0x20
    // and be refused.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return fail("control character in address");
    static const char* kSchemes[] = {"http://", "https://", "mailto:", "file://"};
    for (const char* scheme : kSchemes) {
        if (StartsWithNoCase(url, scheme)) {
            if (url.size() == std::strlen(scheme)) return fail("address has nothing after its scheme");
            return true;
        }
    }
    return fail("only http, https, mailto and file addresses are opened");
}

bool Application::OpenLink(const std::string& url) {
    std::string why;
    if (!CanOpenLink(url, &why)) {
        Log::Error("Application::OpenLink: refused \"" + url + "\": " + why);
        return false;
    }
    std::string error;
    if (!SpawnDetached({"xdg-open", url}, &error)) {
        Log::Error("Application::OpenLink: " + error);
        return false;
    }
    return true;
}

bool Application::OpenFolder(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !fs::is_directory(path, ec)) {
        Log::Error("Application::OpenFolder: not a folder: " + path);
        return false;
    }
    // A file address needs a full path. FileURL also encodes control characters, so a folder name
    // containing a newline still passes CanOpenLink.
    fs::path abs = fs::absolute(path, ec).lexically_normal();
    return OpenLink(FileURL(abs.string()));
}

std::string Application::FileURL(const std::string& absolutePath) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "file://";
    for (unsigned char c : absolutePath) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

void Application::SetSpawnFunction(SpawnFn fn) { A().spawn = std::move(fn); }

bool Application::SpawnDetached(const std::vector<std::string>& argv, std::string* error) {
    if (A().spawn) return A().spawn(argv, error);
    return PosixSpawn(argv, error);
}

void Application::ResetState() {
    // Listener ids start at 1 again, so an id from before the reset may now name another listener.
    // Signal handlers already installed stay in place.
    A() = AppState{};
    g_quit = false;
    g_stopSignal = 0;
}

}  // namespace hs
