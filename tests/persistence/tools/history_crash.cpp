// Kills a process that records games in the history, with SIGKILL at random moments, again and
// again, and checks after every kill that the history file parses and holds one whole round:
// round k has recorded games of heights 1..k, so the last games are k, k-1, ... and the best
// the same, never fewer rounds than before. Usage: history_crash DATA_DIR KILLS MAX_SECONDS
#include <signal.h>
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

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "persistence/GameHistory.h"

using namespace hs::persistence;

namespace fs = std::filesystem;
using ojson = nlohmann::ordered_json;

namespace {

[[noreturn]] void Write(const std::string& dir) {
    hs::Application::SetPersistentDataFolder(dir);
    hs::Log::ClearSinks();
    GameHistoryData h;
    h.Load();
    for (long k = h.最近.empty() ? 1 : static_cast<long>(h.最近.front().高度) + 1;; ++k) {
        对局记录 g;
        g.日期 = "2026-12-25 18:00";
        g.高度 = static_cast<float>(k);
        g.房子数 = static_cast<int32_t>(k % 50);
        h.记录(g);
    }
}

// The round the file holds, or -1 with `why` set when it is not one whole round.
long Round(const fs::path& file, std::string& why) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return why = "cannot read", -1;
    std::ostringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    ojson j = ojson::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return why = "does not parse: <" + text + ">", -1;
    if (!j.contains("最近") || !j.contains("最佳")) return why = "lacks a list", -1;
    const ojson& recent = j["最近"];
    const ojson& best = j["最佳"];
    if (!recent.is_array() || recent.empty()) return why = "no games", -1;
    const long k = static_cast<long>(recent[0]["高度"].get<double>());
    if (recent.size() != static_cast<size_t>(std::min<long>(k, 20)) ||
        best.size() != static_cast<size_t>(std::min<long>(k, 10)))
        return why = "lists of the wrong size for round " + std::to_string(k), -1;
    for (size_t i = 0; i < recent.size(); ++i)
        if (recent[i]["高度"].get<double>() != static_cast<double>(k - static_cast<long>(i)) ||
            recent[i]["房子数"].get<long>() != (k - static_cast<long>(i)) % 50)
            return why = "mixes rounds", -1;
    for (size_t i = 0; i < best.size(); ++i)
        if (best[i]["高度"].get<double>() != static_cast<double>(k - static_cast<long>(i)))
            return why = "best mixes rounds", -1;
    return k;
}

}  // namespace

int main(int argc, char** argv) try {
    if (argc != 4) {
        std::fprintf(stderr, "usage: history_crash DATA_DIR KILLS MAX_SECONDS\n");
        return 2;
    }
    const fs::path dir = argv[1];
    const int kills = std::atoi(argv[2]);
    const double maxSeconds = std::atof(argv[3]);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "Save" / "GameHistory.json";
    std::mt19937 rng(4321);
    std::uniform_int_distribution<int> delayUs(200, 12000);
    const auto start = std::chrono::steady_clock::now();
    long last = 0;
    int done = 0;
    for (; done < kills; ++done) {
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > maxSeconds) break;
        const pid_t pid = fork();
        if (pid < 0) {
            std::perror("fork");
            return 1;
        }
        if (pid == 0) Write(dir.string());
        if (done == 0) {
            const auto waitFrom = std::chrono::steady_clock::now();
            while (!fs::exists(file) && std::chrono::steady_clock::now() - waitFrom < std::chrono::seconds(20))
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!fs::exists(file)) {
            if (last > 0) {
                std::fprintf(stderr, "kill %d: the history vanished\n", done);
                return 1;
            }
            continue;
        }
        std::string why;
        const long k = Round(file, why);
        if (k < 0) {
            std::fprintf(stderr, "kill %d: GameHistory.json %s\n", done, why.c_str());
            return 1;
        }
        if (k < last) {
            std::fprintf(stderr, "kill %d: went back from round %ld to %ld\n", done, last, k);
            return 1;
        }
        last = k;
    }
    std::printf("%d kills, last round %ld; the history whole after each\n", done, last);
    fs::remove_all(dir);
    return done >= 50 && last > 20 ? 0 : 1;
} catch (const std::exception& e) {
    // A failed file operation of the harness itself: said, and the run fails.
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
}
