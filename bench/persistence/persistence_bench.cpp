// Costs of saving: writing and reading the settings record and a player save (each write is an
// atomic replace with two fsyncs, so it is bound by the disk), the save list with six entries,
// and the content cipher and digest of a 1 KB text. Files go to a scratch folder under the
// system's temporary folder (the disk a player's saves would be on); pass
// --benchmark_filter to pick.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "persistence/Json.h"
#include "persistence/JsonText.h"
#include "persistence/PlayersDataController.h"
#include "persistence/SaveTime.h"

using namespace hs::persistence;

namespace {

namespace fs = std::filesystem;

struct Scratch {
    fs::path dir;
    Scratch() {
        dir = fs::temp_directory_path() / ("hs_bench_saves_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        hs::Application::SetPersistentDataFolder(dir.string());
        hs::Log::ClearSinks();
    }
    ~Scratch() { fs::remove_all(dir); }
};

void BM_SaveSettings(benchmark::State& state) {
    Scratch s;
    SettingData d;
    float h = 0;
    for (auto _ : state) {
        d.最高记录 = h += 0.1f;
        if (!d.Save()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveSettings)->Unit(benchmark::kMicrosecond);

void BM_LoadSettings(benchmark::State& state) {
    Scratch s;
    SettingData d;
    d.最高记录 = 358.9f;
    d.Save();
    for (auto _ : state) {
        SettingData r;
        r.Load();
        benchmark::DoNotOptimize(r.最高记录);
    }
}
BENCHMARK(BM_LoadSettings)->Unit(benchmark::kMicrosecond);

void BM_SavePlayerSave(benchmark::State& state) {
    Scratch s;
    PlayersSaveData p = PlayersSaveData::新数据(SaveTime::Clock::now());
    for (auto _ : state) {
        p.获得金币(1);
        if (!p.Save()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SavePlayerSave)->Unit(benchmark::kMicrosecond);

void BM_LoadPlayerSave(benchmark::State& state) {
    Scratch s;
    PlayersSaveData p = PlayersSaveData::新数据(SaveTime::Clock::now());
    p.Save();
    for (auto _ : state) {
        PlayersSaveData r;
        r.FileName = p.FileName;
        r.Load();
        benchmark::DoNotOptimize(r.金币);
    }
}
BENCHMARK(BM_LoadPlayerSave)->Unit(benchmark::kMicrosecond);

// Six saves listed: the start-up cleaning (a file test per entry) and writing the list.
void BM_SaveListOfSix(benchmark::State& state) {
    Scratch s;
    PlayersDataController c;
    for (int i = 0; i < 6; ++i) {
        PlayersSaveData p;
        p.FileName = "2024010" + std::to_string(i + 1) + "_000000.json";
        p.Save();
        c.所有存档.push_back(p.FileName);
    }
    c.保存存档列表();
    for (auto _ : state) {
        c.所有存档 = c.检查符合的存档();
        if (c.所有存档.size() != 6 || !c.保存存档列表()) state.SkipWithError("list lost entries");
    }
}
BENCHMARK(BM_SaveListOfSix)->Unit(benchmark::kMicrosecond);

// Parsing an object of N members, the shape of a settings file padded with unknown members: the
// cost per member must not grow with N (a builder that looks each key up among the earlier ones
// took 25 s for 100,000).
void BM_ParseObjectMembers(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::string text = "{";
    for (int i = 0; i < n; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    text += "}";
    for (auto _ : state) {
        auto j = hs::persistence::JsonText::Parse(text);
        if (!j || j->size() != static_cast<size_t>(n)) state.SkipWithError("the object lost members");
        benchmark::DoNotOptimize(j);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ParseObjectMembers)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The whole start-up load of such a settings file: refused at once and set aside.
void BM_LoadSettingsOf100kMembers(benchmark::State& state) {
    Scratch s;
    std::string text = "{\"最高记录\": 12";
    for (int i = 0; i < 100000; ++i) text += ",\"k" + std::to_string(i) + "\":" + std::to_string(i);
    text += "}";
    const fs::path file = s.dir / "Save" / "SettingData.json";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(s.dir / "Save");
        fs::create_directories(file.parent_path());
        { std::ofstream(file, std::ios::binary) << text; }
        state.ResumeTiming();
        SettingData r;
        r.Load();
        if (r.最高记录 != 0 || fs::exists(file)) state.SkipWithError("the file was not refused and set aside");
    }
}
BENCHMARK(BM_LoadSettingsOf100kMembers)->Unit(benchmark::kMillisecond);

const std::string& KilobyteText() {
    static const std::string t = [] {
        std::string s;
        while (s.size() < 1024) s += "最高记录 358.9M, houses 45; ";
        s.resize(1024);
        return s;
    }();
    return t;
}

void BM_AesEncrypt1KB(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Json::ConductEncryption(KilobyteText()));
    state.SetBytesProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_AesEncrypt1KB);

void BM_AesDecrypt1KB(benchmark::State& state) {
    const std::string cipher = Json::ConductEncryption(KilobyteText()).text;
    for (auto _ : state) benchmark::DoNotOptimize(Json::ConductDecryption(cipher));
    state.SetBytesProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_AesDecrypt1KB);

void BM_Md5Of1KB(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Json::EncryptMD5_32(KilobyteText()));
    state.SetBytesProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_Md5Of1KB);

}  // namespace
