// Kills crash_writer with SIGKILL at random moments, again and again, and checks after every
// kill that both files parse and each holds one complete value of one round, never going back
// to an older round. Usage: crash_check WRITER DATA_DIR KILLS MAX_SECONDS
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;
using ojson = nlohmann::ordered_json;

namespace {

bool Read(const fs::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// The round held by the settings file, or -1 with `why` set when it is not one whole value.
long SettingsRound(const fs::path& file, std::string& why) {
    std::string text;
    if (!Read(file, text)) return why = "cannot read " + file.string(), -1;
    ojson j = ojson::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return why = "does not parse: <" + text + ">", -1;
    static const char* order[] = {"显示Log",  "MainVolume", "MusicVolume", "SFXVolume",
                                  "UIVolume", "音乐静音",   "音效静音",    "最高记录"};
    if (j.size() != 8) return why = "has " + std::to_string(j.size()) + " members", -1;
    size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i)
        if (it.key() != order[i]) return why = "member " + it.key() + " out of order", -1;
    long k = static_cast<long>(j["最高记录"].get<double>());
    if (j["MainVolume"] != k % 101 || j["MusicVolume"] != (k * 7) % 101)
        return why = "holds parts of two rounds: <" + text + ">", -1;
    return k;
}

long ListRound(const fs::path& file, std::string& why) {
    std::string text;
    if (!Read(file, text)) return why = "cannot read " + file.string(), -1;
    ojson j = ojson::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_array()) return why = "list does not parse: <" + text + ">", -1;
    if (j.empty()) return 0;  // the writer's controller had not written a round yet
    if (j.size() != 6) return why = "list has " + std::to_string(j.size()) + " entries", -1;
    long k = std::stol(j[0].get<std::string>());
    for (int i = 0; i < 6; ++i)
        if (j[static_cast<size_t>(i)] != std::to_string(k) + "_" + std::to_string(i) + ".json")
            return why = "list mixes rounds: <" + text + ">", -1;
    return k;
}

}  // namespace

int main(int argc, char** argv) try {
    if (argc != 5) {
        std::fprintf(stderr, "usage: crash_check WRITER DATA_DIR KILLS MAX_SECONDS\n");
        return 2;
    }
    const std::string writer = argv[1];
    const fs::path dir = argv[2];
    const int kills = std::atoi(argv[3]);
    const double maxSeconds = std::atof(argv[4]);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path settings = dir / "Save" / "SettingData.json";
    const fs::path list = dir / "Save" / "FileData.json";

    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> delayUs(200, 15000);
    const auto start = std::chrono::steady_clock::now();
    long lastSettings = 0, lastList = 0;
    int done = 0;
    for (; done < kills; ++done) {
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > maxSeconds) break;
        pid_t pid = 0;
        char* args[] = {const_cast<char*>(writer.c_str()), const_cast<char*>(dir.c_str()), nullptr};
        if (posix_spawn(&pid, writer.c_str(), nullptr, nullptr, args, environ) != 0) {
            std::fprintf(stderr, "cannot start %s\n", writer.c_str());
            return 1;
        }
        // The first kill waits for a first whole round (a sanitizer build on a busy machine may
        // take a while to start); later kills land anywhere in a write.
        if (done == 0) {
            const auto waitFrom = std::chrono::steady_clock::now();
            while (!fs::exists(settings) && std::chrono::steady_clock::now() - waitFrom < std::chrono::seconds(20))
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!fs::exists(settings)) {
            if (lastSettings > 0) {
                std::fprintf(stderr, "kill %d: the settings file vanished\n", done);
                return 1;
            }
            continue;
        }
        std::string why;
        long s = SettingsRound(settings, why);
        if (s < 0) {
            std::fprintf(stderr, "kill %d: SettingData.json %s\n", done, why.c_str());
            return 1;
        }
        long l = fs::exists(list) ? ListRound(list, why) : 0;
        if (l < 0) {
            std::fprintf(stderr, "kill %d: FileData.json %s\n", done, why.c_str());
            return 1;
        }
        if (s < lastSettings || l < lastList) {
            std::fprintf(stderr, "kill %d: went back from round %ld/%ld to %ld/%ld\n", done, lastSettings, lastList, s,
                         l);
            return 1;
        }
        if (l > s) {  // each round writes the settings first
            std::fprintf(stderr, "kill %d: list round %ld is ahead of settings round %ld\n", done, l, s);
            return 1;
        }
        lastSettings = s;
        lastList = l;
    }
    std::printf("%d kills, last round %ld; every file whole after each\n", done, lastSettings);
    fs::remove_all(dir);
    return done >= 50 && lastSettings > 0 ? 0 : 1;
} catch (const std::exception& e) {
    // A failed file operation of the harness itself: said, and the run fails.
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
}
