#include "game/LevelProgress.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/reflection_json.h"
#include "game/Levels.h"
#include "persistence/Asset.h"
#include "persistence/JsonText.h"

namespace {
constexpr int32_t kLevels = 关卡表::关卡数;
}

关卡进度& 关卡进度::Instance() {
    static 关卡进度 progress;
    if (!progress.loaded_ || progress.loadedFrom_ != 文件路径()) progress.Load();
    return progress;
}

std::string 关卡进度::文件路径() { return Asset::PathData("Save", 文件名, ""); }

bool 关卡进度::FromText(const std::string& text, 关卡进度文件& out, std::vector<std::string>& warnings) {
    std::string error;
    auto root = hs::JsonText::Parse(text, &error);
    if (!root || !root->is_object() || !root->contains("关卡") || !(*root)["关卡"].is_array()) return false;
    out = 关卡进度文件{};
    hs::JsonProblems problems;
    if (root->contains("版本")) hs::ValueFromJson((*root)["版本"], out.版本, problems, "版本", 1);
    std::vector<bool> seen(kLevels + 1, false);
    const hs::json& list = (*root)["关卡"];
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = "关卡[" + std::to_string(i) + "]";
        关卡记录 r;
        if (!hs::FromJson(list[i], r, problems, where)) continue;
        if (r.关卡 < 1 || r.关卡 > kLevels) {
            problems.Add(where + ".关卡: " + std::to_string(r.关卡) + " is not a level from 1 to 20");
            continue;
        }
        if (seen[r.关卡]) {
            problems.Add(where + ": level " + std::to_string(r.关卡) + " appears twice (the first stays)");
            continue;
        }
        seen[r.关卡] = true;
        if (r.星级 < 0 || r.星级 > 3) {
            problems.Add(where + ".星级: " + std::to_string(r.星级) + " is not 0 to 3");
            r.星级 = 0;
        }
        if (!std::isfinite(r.最高高度) || r.最高高度 < 0) {
            problems.Add(where + ".最高高度: out of range");
            r.最高高度 = 0;
        }
        out.关卡.push_back(r);
    }
    warnings = std::move(problems.items);
    return true;
}

void 关卡进度::Load() {
    loaded_ = true;
    loadedFrom_ = 文件路径();
    levels_.assign(kLevels, 关卡记录{});
    for (int32_t i = 0; i < kLevels; ++i) levels_[i].关卡 = i + 1;
    hs::FileRead r = LevelProgressStore::Read(loadedFrom_);
    if (r.status == hs::FileRead::Status::Missing) return;
    关卡进度文件 file;
    std::vector<std::string> warnings;
    if (!r.ok() || !FromText(r.text, file, warnings)) {
        // Set aside before anything can overwrite it: the player's progress may still be read
        // out of it by hand.
        const std::string aside = LevelProgressStore::SetAside(loadedFrom_);
        const std::string why = r.ok() ? "not a progress file" : r.error;
        hs::Log::Warning("关卡进度: " + loadedFrom_ + " cannot be read (" + why + ")" +
                         (aside.empty() ? "" : "; kept as " + aside) + "; the levels start again from level 1");
        提示 = "关卡进度文件已损坏，已另存备份；从第 1 关重新开始";
        return;
    }
    for (const std::string& w : warnings) hs::Log::Warning("关卡进度: " + loadedFrom_ + ": " + w + " (left out)");
    for (const 关卡记录& e : file.关卡) levels_[e.关卡 - 1] = e;
}

std::string 关卡进度::ToText() const {
    关卡进度文件 file;
    for (const 关卡记录& e : levels_)
        if (e.已通过 || e.星级 > 0 || e.最高高度 > 0) file.关卡.push_back(e);
    return hs::JsonText::Dump(hs::ToJson(file), 2) + "\n";
}

const 关卡记录& 关卡进度::记录(int32_t level) const {
    static const 关卡记录 none{};
    if (level < 1 || level > static_cast<int32_t>(levels_.size())) return none;
    return levels_[level - 1];
}

bool 关卡进度::已解锁(int32_t level) const {
    if (level < 1 || level > kLevels) return false;
    return level == 1 || 已通过(level - 1);
}

int32_t 关卡进度::下一关() const {
    for (int32_t l = 1; l <= kLevels; ++l)
        if (已解锁(l) && !已通过(l)) return l;
    return kLevels;
}

hs::FileResult 关卡进度::记录成绩(int32_t level, float height, int32_t stars) {
    if (level < 1 || level > kLevels) return {};
    关卡记录& e = levels_[level - 1];
    bool changed = false;
    if (stars > 0 && !e.已通过) e.已通过 = changed = true;
    if (stars > e.星级) {
        e.星级 = std::min(stars, 3);
        changed = true;
    }
    if (std::isfinite(height) && height > e.最高高度) {
        e.最高高度 = height;
        changed = true;
    }
    if (!changed) return {};
    return Save();
}

hs::FileResult 关卡进度::Save() {
    hs::FileResult r = LevelProgressStore::Write(文件路径(), ToText());
    if (!r) hs::Log::Error("关卡进度: " + r.error);
    return r;
}
