// The difficulty report: how hard each level is, measured. The autoplay bot plays each level
// over a set of seeds at two skills (its timing error: a skilled and a careless player), each
// game a headless run of the game program, several at a time, and the table of clear rates and
// heights is printed as Markdown. With --check it also says whether the curve has the shape the
// levels are tuned for, and exits 1 when it has not.
//
//   build/bench/level_report [--seeds N] [--jobs J] [--levels 1,5,20] [--skilled-ms MS]
//                            [--careless-ms MS] [--table FILE] [--game PATH] [--check]
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// One planned run: main fills in level, seed and errorMs, Start sets pid and fd, and Finish reads
// the output and sets the results. ok stays false unless the program exited with 0 and printed a
// usable summary, so the result fields count only when ok is true.
struct Game {
    int level = 0, seed = 0, errorMs = 0;
    // Read from the summary line.
    bool ok = false;
    int houses = 0;
    double height = 0;
    bool cleared = false;
    int stars = 0;
    // Both are valid only between Start and Finish: Finish closes fd and reaps pid, so it must run
    // exactly once for each started game.
    pid_t pid = -1;
    int fd = -1;
    std::string out;
};

// Zero jobs, no levels and an empty dataDir mean "not given"; Parse replaces them with real values
// before it returns.
struct Options {
    int seeds = 40;
    int jobs = 0;
    std::vector<int> levels;
    int skilledMs = 20;
    int carelessMs = 80;
    std::string table;
    std::string game;
    std::string dataDir;
    bool check = false;
};

// Never returns, which lets callers such as the value lambda in Parse go on without a fallback.
// Status 2 keeps a wrong command line apart from the 1 of a failed run or check.
[[noreturn]] void Usage(const char* why) {
    std::fprintf(stderr,
                 "level_report: %s\nusage: level_report [--seeds N] [--jobs J] [--levels 1,5,20] "
                 "[--skilled-ms MS] [--careless-ms MS] [--table FILE] [--game PATH] [--data-dir DIR] [--check]\n",
                 why);
    std::exit(2);
}

int Number(const char* s, int lo, int hi, const char* flag) {
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old error would otherwise reject a
    // good number.
    errno = 0;
    const long v = std::strtol(s, &end, 10);
    // *end refuses trailing characters, so "12x" is an error and not 12. The range test is done on
    // the long, before the cast to int could cut it.
    if (errno || !end || *end || v < lo || v > hi) {
        std::string why =
            std::string(flag) + " expects a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
        Usage(why.c_str());
    }
    return static_cast<int>(v);
}

Options Parse(int argc, char** argv) {
    Options o;
#ifdef HS_GAME_PROGRAM
    o.game = HS_GAME_PROGRAM;
#endif
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read the value as an
        // option.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) Usage((a + " needs a value").c_str());
            return argv[++i];
        };
        if (a == "--seeds") o.seeds = Number(value(), 1, 10000, "--seeds");
        else if (a == "--jobs") o.jobs = Number(value(), 1, 256, "--jobs");
        else if (a == "--skilled-ms") o.skilledMs = Number(value(), 0, 1000, "--skilled-ms");
        else if (a == "--careless-ms") o.carelessMs = Number(value(), 0, 1000, "--careless-ms");
        else if (a == "--table") o.table = value();
        else if (a == "--game") o.game = value();
        else if (a == "--data-dir") o.dataDir = value();
        else if (a == "--check") o.check = true;
        else if (a == "--levels") {
            // Adds to the list in the order given, which is also the order of the table's rows. An
            // empty piece, as in "1,,5", is refused, since it reads as 0 and the lowest level is
            // 1.
            std::stringstream s(value());
            std::string part;
            while (std::getline(s, part, ',')) o.levels.push_back(Number(part.c_str(), 1, 20, "--levels"));
        } else Usage(("unknown option " + a).c_str());
    }
    if (o.levels.empty())
        for (int l = 1; l <= 20; ++l) o.levels.push_back(l);
    if (o.game.empty()) Usage("no game program: give --game PATH");
    // Leaves one hardware thread free, within 1 to 12: 8 threads give 7 jobs, 32 give 12.
    // hardware_concurrency may return 0 when it can't tell, and the clamp then gives 1.
    if (o.jobs == 0) o.jobs = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, 12);
    // The process id keeps two reports running at once out of each other's directory.
    if (o.dataDir.empty()) o.dataDir = "/tmp/level_report_" + std::to_string(getpid());
    return o;
}

// One game: the program with its arguments (no shell between), stdout into a pipe.
void Start(Game& g, const Options& o) {
    int p[2];
    if (pipe(p) != 0) {
        std::perror("level_report: pipe");
        std::exit(1);
    }
    // Each level, error and seed has its own directory, such as 5_80_3 for level 5, 80 ms and seed
    // 3, so games running side by side don't share saves.
    const std::string data =
        o.dataDir + "/" + std::to_string(g.level) + "_" + std::to_string(g.errorMs) + "_" + std::to_string(g.seed);
    // Built before the fork, and the strings must stay unchanged until execv, because argvv only
    // points into them.
    std::vector<std::string> args = {o.game,
                                     "--headless",
                                     "--autoplay",
                                     "--scene",
                                     "GameScene",
                                     "--level",
                                     std::to_string(g.level),
                                     "--seed",
                                     std::to_string(g.seed),
                                     "--bot-error-ms",
                                     std::to_string(g.errorMs),
                                     "--log-level",
                                     "error",
                                     "--mute",
                                     "--data-dir",
                                     data};
    if (!o.table.empty()) {
        args.push_back("--levels");
        args.push_back(o.table);
    }
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("level_report: fork");
        std::exit(1);
    }
    if (pid == 0) {
        // The pipe takes the place of stdout, where Finish looks for the summary. After that both
        // original descriptors can go, as the copy on stdout stays open across execv.
        dup2(p[1], STDOUT_FILENO);
        const int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) dup2(devnull, STDERR_FILENO);
        close(p[0]);
        close(p[1]);
        std::vector<char*> argvv;
        for (std::string& s : args) argvv.push_back(s.data());
        // execv finds the end of the arguments by this null pointer.
        argvv.push_back(nullptr);
        execv(o.game.c_str(), argvv.data());
        // Reached only when execv failed. _exit skips the exit handlers and stdio buffers copied
        // from the parent, and the nonzero status makes Finish leave the game not ok.
        _exit(127);
    }
    // The parent must drop its write end: while any copy is open, the read loop in Finish would
    // never see the end of the output.
    close(p[1]);
    g.pid = pid;
    g.fd = p[0];
}

// Blocks until the game ends. Reading comes before waitpid because a game that fills the pipe
// stops until someone reads; waiting for its exit first could hang both.
void Finish(Game& g) {
    char buf[4096];
    ssize_t n;
    while ((n = read(g.fd, buf, sizeof buf)) > 0) g.out.append(buf, static_cast<size_t>(n));
    close(g.fd);
    int status = 0;
    waitpid(g.pid, &status, 0);
    // The last "summary " counts, whatever was printed before it. A missing summary or a bad exit
    // returns early with ok still false.
    const size_t at = g.out.rfind("summary ");
    if (at == std::string::npos || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return;
    std::map<std::string, std::string> kv;
    // Cuts out the one line and splits it into key=value words: "summary houses=12 height_m=30.5
    // cleared=1" gives three entries, and the word without "=" is dropped. With no newline at the
    // end, substr stops at the end of the output.
    std::stringstream s(g.out.substr(at, g.out.find('\n', at) - at));
    std::string word;
    while (s >> word)
        if (size_t eq = word.find('='); eq != std::string::npos) kv[word.substr(0, eq)] = word.substr(eq + 1);
    if (!kv.count("houses") || !kv.count("height_m") || !kv.count("cleared")) return;
    g.houses = std::atoi(kv["houses"].c_str());
    g.height = std::atof(kv["height_m"].c_str());
    g.cleared = kv["cleared"] == "1";
    // Unlike the three keys checked above, stars may be absent; the lookup then yields an empty
    // string, which atoi reads as 0.
    g.stars = std::atoi(kv["stars"].c_str());
    g.ok = true;
}

// Totals for one level and timing error. Failed games are counted apart and enter neither the rate
// nor the means.
struct Row {
    int games = 0, cleared = 0, stars = 0, failed = 0;
    double height = 0;
    std::vector<int> houses;
    double rate() const { return games ? static_cast<double>(cleared) / games : 0; }
    int medianHouses() const {
        if (houses.empty()) return 0;
        std::vector<int> h = houses;
        std::sort(h.begin(), h.end());
        // For an even count this is the upper of the two middle values: 3, 5, 6, 9 gives 6.
        return h[h.size() / 2];
    }
};

}  // namespace

int main(int argc, char** argv) {
    const Options o = Parse(argc, argv);
    // Both skills play the same seeds, 1 to N. The list is complete before the first Start, so the
    // indexes in running stay good.
    std::vector<Game> games;
    for (int level : o.levels)
        for (int e : {o.skilledMs, o.carelessMs})
            for (int s = 1; s <= o.seeds; ++s) {
                Game g;
                g.level = level;
                g.seed = s;
                g.errorMs = e;
                games.push_back(g);
            }
    // A pool of o.jobs games at a time.
    size_t next = 0, done = 0;
    std::vector<size_t> running;
    // Each pass tops up the pool, then finishes one game. As jobs is at least 1, running can't be
    // empty below while games remain. Games behind the front one keep playing; one that fills its
    // pipe merely waits for its turn to be read.
    while (done < games.size()) {
        while (running.size() < static_cast<size_t>(o.jobs) && next < games.size()) {
            Start(games[next], o);
            running.push_back(next++);
        }
        // The oldest first: its pipe is read to the end, then the game is reaped.
        const size_t i = running.front();
        running.erase(running.begin());
        Finish(games[i]);
        ++done;
    }
    // The games' saves are of no further use.
    std::error_code ec;
    // With ec passed, a failed removal doesn't throw, and the report goes on.
    std::filesystem::remove_all(o.dataDir, ec);
    std::map<std::pair<int, int>, Row> rows;
    for (const Game& g : games) {
        Row& r = rows[{g.level, g.errorMs}];
        if (!g.ok) {
            ++r.failed;
            continue;
        }
        ++r.games;
        r.cleared += g.cleared;
        r.stars += g.stars;
        r.height += g.height;
        r.houses.push_back(g.houses);
    }
    std::printf(
        "| level | skilled (%d ms): cleared | mean height | mean stars | careless (%d ms): cleared | mean height | "
        "median houses |\n",
        o.skilledMs, o.carelessMs);
    std::printf("|---:|---:|---:|---:|---:|---:|---:|\n");
    bool broken = false;
    for (int level : o.levels) {
        // References into a std::map stay valid when the next lookup inserts a row.
        const Row& a = rows[{level, o.skilledMs}];
        const Row& b = rows[{level, o.carelessMs}];
        if (a.failed || b.failed) broken = true;
        std::printf("| %d | %.0f %% | %.0f m | %.1f | %.0f %% | %.0f m | %d |\n", level, 100 * a.rate(),
                    a.games ? a.height / a.games : 0, a.games ? static_cast<double>(a.stars) / a.games : 0,
                    100 * b.rate(), b.games ? b.height / b.games : 0, b.medianHouses());
    }
    std::printf("\n%d seeds a level and skill, %zu games\n", o.seeds, games.size());
    // Tested after the whole table is printed, so the levels that did work can still be read. It
    // comes before the check, which would otherwise judge incomplete rows.
    if (broken) {
        std::fprintf(stderr, "level_report: some games gave no summary (the program failed)\n");
        return 1;
    }
    if (!o.check) return 0;
    // The shape: a skilled player clears level 1 nearly always and level 20 rarely, and the rate
    // falls with the level (a level may beat an earlier one by no more than the noise of this
    // many seeds); a careless player fails within a few houses from level 5 on.
    std::vector<std::string> wrong;
    // The allowance shrinks with more seeds: 40 give 1.5 / 6.32, about 0.24, and from 100 on it
    // stays at 0.15. With 40 seeds level 1 must reach about 0.78 and level 20 may reach about
    // 0.32.
    const double noise = std::max(0.15, 1.5 / std::sqrt(static_cast<double>(o.seeds)));
    // A level that was not played would give a rate of 0, so the tests for levels 1 and 20 first
    // make sure that it is in the list.
    auto skilled = [&](int level) { return rows[{level, o.skilledMs}].rate(); };
    if (std::count(o.levels.begin(), o.levels.end(), 1) && skilled(1) < 0.9 - noise / 2)
        wrong.push_back("a skilled bot clears level 1 in " + std::to_string(int(100 * skilled(1))) + " % of the seeds");
    if (std::count(o.levels.begin(), o.levels.end(), 20) && skilled(20) > 0.2 + noise / 2)
        wrong.push_back("a skilled bot clears level 20 in " + std::to_string(int(100 * skilled(20))) +
                        " % of the seeds");
    // Compares more than neighbours, so a slow climb over several levels shows too. With an
    // allowance of 0.24, rates of 0.30 and then 0.55 are reported, 0.30 and then 0.50 are not.
    for (size_t i = 0; i < o.levels.size(); ++i)
        for (size_t j = i + 1; j < o.levels.size(); ++j)
            if (o.levels[j] > o.levels[i] && skilled(o.levels[j]) > skilled(o.levels[i]) + noise)
                wrong.push_back("level " + std::to_string(o.levels[j]) + " is cleared more often than level " +
                                std::to_string(o.levels[i]));
    // Either sign is enough: a median above 6 houses, or more than a fifth of the games cleared.
    // These limits take no allowance for noise.
    for (int level : o.levels) {
        if (level < 5) continue;
        const Row& b = rows[{level, o.carelessMs}];
        if (b.medianHouses() > 6 || b.rate() > 0.2)
            wrong.push_back("a careless bot lasts " + std::to_string(b.medianHouses()) + " houses (median) at level " +
                            std::to_string(level));
    }
    for (const std::string& w : wrong) std::printf("not the shape: %s\n", w.c_str());
    if (wrong.empty()) std::printf("the shape holds\n");
    return wrong.empty() ? 0 : 1;
}
