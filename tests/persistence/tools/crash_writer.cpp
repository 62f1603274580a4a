// Saves the settings record and the save list in a tight loop until it is killed, each round a
// complete new value: round k writes 最高记录 = k with volumes derived from k, then a list of six
// names "k_0.json" … "k_5.json". It continues from the round the files on disk last reached.
// Usage: crash_writer DATA_DIR
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "persistence/PlayersDataController.h"

using namespace hs::persistence;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: crash_writer DATA_DIR\n");
        return 2;
    }
    hs::Application::SetPersistentDataFolder(argv[1]);
    hs::Log::ClearSinks();
    PlayersDataController c;
    c.SettingData.Load();
    for (long k = static_cast<long>(c.SettingData.最高记录) + 1;; ++k) {
        c.SettingData.数据改变存档([k](SettingData& s) {
            s.最高记录 = static_cast<float>(k);
            s.MainVolume = static_cast<int32_t>(k % 101);
            s.MusicVolume = static_cast<int32_t>((k * 7) % 101);
        });
        c.所有存档.clear();
        for (int i = 0; i < 6; ++i) c.所有存档.push_back(std::to_string(k) + "_" + std::to_string(i) + ".json");
        c.保存存档列表();
    }
}
