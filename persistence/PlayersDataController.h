// PlayersDataController: owns the player record and the settings record, keeps the list of the
// player's saves in P/Save/FileData.json, loads the records when it first becomes active, offers
// the save operations (save, slot save and delete, new save, clear all) and writes the settings
// every SaveInterval seconds of game time while they are marked. It lives on an object kept
// across scene loads; everything else reaches it through Instance. Names read from the save list
// are untrusted: only plain file names match a save, and no operation reads, writes or deletes
// anything outside P/Save/FileData (besides the list file itself). The first controller's
// settings record is the live one of the settings service (persistence/Settings.h), whose
// listeners hear when the records have been loaded. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "persistence/PlayersSaveData.h"
#include "persistence/SettingData.h"

namespace hs::persistence {

enum class 存档模式 : int32_t { 无限模式 = 0, 栏位模式 = 1 };

class PlayersDataController : public hs::Component {
public:
    /// The first controller created; cleared when it is destroyed.
    static inline PlayersDataController* Instance = nullptr;

    /// Seconds of game time between two runs of the automatic save (read before each wait).
    float SaveInterval = 60;
    /// Most entries of the save list; the number of slots in slot mode.
    int32_t FileMax = 6;
    存档模式 模式 = 存档模式::无限模式;
    /// File names of player saves; in slot mode an empty text is an empty slot.
    std::vector<std::string> 所有存档;
    persistence::PlayersSaveData PlayersSaveData;
    persistence::SettingData SettingData;

    bool 是否有存档() const { return !所有存档.empty(); }

    /// Makes a root object kept across scene loads carrying a controller, which loads the
    /// records at once (the program does this at start, before the first scene).
    static PlayersDataController* CreateKeptAcrossLoads();

    void 初始化所有存档();
    /// Reads the save list file into `flies`; true when the file exists.
    bool CheckArchives(std::vector<std::string>& flies);
    /// The save list from the file, cleaned for the mode.
    std::vector<std::string> 检查符合的存档();
    void 加载最近的存档();
    void 加载指定存档(const std::string& saveName);
    void OpenSaveFile();
    bool 存档();
    bool 自动存档();
    bool 栏位存档(int32_t index);
    bool 栏位删除(int32_t index);
    void 清空存档();
    void 新建一个存档();
    /// Deletes every file directly in P/Save/FileData that `所有存档` does not name (damaged
    /// copies kept beside a save stay).
    hs::FileResult 清空无用存档(const std::vector<std::string>& 所有存档);
    hs::FileResult 保存存档列表();

    void OnCreate() override;
    void OnActivate() override;
    void OnDestroy() override;

private:
    bool started_ = false;
    /// The list file could neither be read nor set aside: it is not written over.
    bool listHeldBack_ = false;
};

}  // namespace hs::persistence
