// SIGKILL at random moments while the level progress is being saved: after every kill the file
// must read as a whole progress file (never torn, never set aside) and hold no less than it held
// after the kill before. The writer is this program's child, saving a better height each round.
// Usage: progress_crash DATA_DIR ROUNDS
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "game/LevelProgress.h"
#include "persistence/JsonText.h"
#include "persistence/SafeFile.h"

using namespace hs::game;

namespace {

[[noreturn]] void Write(const std::string& dir) {
    hs::Application::SetPersistentDataFolder(dir);
    hs::Log::ClearSinks();
    关卡进度& p = 关卡进度::Instance();
    float best = 0;
    for (int l = 1; l <= 20; ++l) best = std::max(best, p.记录(l).最高高度);
    for (long k = static_cast<long>(best) + 1;; ++k) p.记录成绩(static_cast<int>(k % 20) + 1, static_cast<float>(k), 1);
}

// The best height of a whole progress file, or -1 with `why` set when the text is not one.
float Best(const std::string& text, std::string& why) {
    std::optional<hs::json> j = hs::persistence::JsonText::Parse(text, &why);
    if (!j) return -1;
    if (!j->is_object() || !j->contains("关卡") || !(*j)["关卡"].is_array()) return why = "not a progress record", -1;
    float best = 0;
    for (const hs::json& e : (*j)["关卡"]) {
        if (!e.is_object() || !e.contains("关卡") || !e.contains("已通过") || !e.contains("星级") ||
            !e.contains("最高高度") || !e["最高高度"].is_number())
            return why = "an entry is not whole", -1;
        best = std::max(best, e["最高高度"].get<float>());
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) try {
    if (argc != 3) {
        std::fprintf(stderr, "usage: progress_crash DATA_DIR ROUNDS\n");
        return 2;
    }
    const std::string dir = argv[1];
    const int rounds = std::atoi(argv[2]);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/Save/" + 关卡进度::文件名;
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> wait(2000, 40000);  // microseconds
    float last = 0;
    int checked = 0;
    for (int r = 0; r < rounds; ++r) {
        const pid_t pid = fork();
        if (pid == 0) Write(dir);
        usleep(static_cast<useconds_t>(wait(rng)));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        hs::persistence::FileRead f = hs::persistence::SafeFile::Read(path);
        if (f.status == hs::persistence::FileRead::Status::Missing) continue;  // killed before the first save
        std::string why;
        const float best = f.ok() ? Best(f.text, why) : -1;
        if (best < 0) {
            std::fprintf(stderr, "FAIL: round %d left a file that does not read whole (%s):\n%s\n", r,
                         f.ok() ? why.c_str() : f.error.c_str(), f.text.c_str());
            return 1;
        }
        if (best < last) {
            std::fprintf(stderr, "FAIL: round %d went back from %g to %g\n", r, last, best);
            return 1;
        }
        last = best;
        ++checked;
    }
    for (auto& e : std::filesystem::directory_iterator(dir + "/Save"))
        if (e.path().filename().string().find(".damaged-") != std::string::npos) {
            std::fprintf(stderr, "FAIL: a progress file was set aside: %s\n", e.path().c_str());
            return 1;
        }
    if (checked < rounds / 2) {
        std::fprintf(stderr, "FAIL: only %d of %d rounds saved anything\n", checked, rounds);
        return 1;
    }
    std::printf("progress stayed whole through %d kills (%d checked), last best %g m\n", rounds, checked, last);
    return 0;
} catch (const std::exception& e) {
    // A failed file operation of the harness itself: said, and the run fails.
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
}
