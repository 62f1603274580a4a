#include "persistence/WatchController.h"

#include "engine/core/core.h"

namespace hs::persistence {

WatchController* WatchController::Instance = nullptr;

WatchController::WatchController() {
    if (!Instance) Instance = this;
}

WatchController::~WatchController() {
    if (Instance == this) Instance = nullptr;
}

WatchController* WatchController::Ensure() {
    if (Instance) return Instance;
    auto* go = hs::SceneObject::Create("WatchController");
    hs::Scenes::KeepAcrossLoads(go);
    return go->Add<WatchController>();
}

void WatchController::Log(const std::string& s) const {
    if (显示Log) hs::Log::Info(s, this);
}

int WatchController::Find(const WatchKey& key) const {
    for (size_t i = 0; i < keyValuePairs.size(); ++i)
        if (keyValuePairs[i].first == key) return static_cast<int>(i);
    return -1;
}

void WatchController::RemoveAt(int i) { keyValuePairs.erase(keyValuePairs.begin() + i); }

void WatchController::注销监听(const WatchKey& key) {
    const int i = Find(key);
    if (i < 0) {
        Log("未找到指定的监听项: " + FieldOf(key));
        return;
    }
    keyValuePairs[i].second->RemoveAllCallbacks();
    RemoveAt(i);
    Log("已取消监听 " + FieldOf(key) + " 的所有回调");
}

void WatchController::注销实例所有监听(const void* instance) {
    std::vector<WatchKey> keys;
    std::string name;
    for (auto& [k, d] : keyValuePairs)
        if (k.Instance == instance) {
            keys.push_back(k);
            name = d->ClassName();
        }
    for (auto& k : keys) 注销监听(k);
    if (!keys.empty()) Log("已取消实例 " + name + " 的所有监听，共 " + std::to_string(keys.size()) + " 个");
}

void WatchController::注销所有监听() {
    const size_t n = keyValuePairs.size();
    for (auto& [k, d] : keyValuePairs) d->RemoveAllCallbacks();
    keyValuePairs.clear();
    Log("已清空所有监听，共 " + std::to_string(n) + " 个");
}

void WatchController::打印监听信息() const {
    Log("当前监听数量: " + std::to_string(keyValuePairs.size()));
    for (auto& [k, d] : keyValuePairs) Log("监听: " + d->ClassName() + "." + k.FieldName + " = " + d->OldValueText());
}

void WatchController::检查字段是否改变() {
    // Callbacks may add or remove entries: visit the keys as they were when the pass began and
    // look each one up again, so a removed entry is skipped and a new one waits for the next frame.
    std::vector<WatchKey> keys;
    keys.reserve(keyValuePairs.size());
    for (auto& kv : keyValuePairs) keys.push_back(kv.first);
    for (const WatchKey& key : keys) {
        const int i = Find(key);
        if (i < 0) continue;
        WatchData* d = keyValuePairs[i].second.get();
        if (!d->OwnerAlive()) {
            // The watched object is gone: nothing to read any more, and nobody to tell.
            RemoveAt(i);
            continue;
        }
        if (!d->IsChanged()) continue;
        Log(key.FieldName + " 发生变化: " + d->OldValueText() + " -> " + d->CurrentText());
        d->InvokeWithCurrent();
        // The callbacks may have removed this entry (or others).
        const int j = Find(key);
        if (j >= 0 && keyValuePairs[j].second->OwnerAlive()) keyValuePairs[j].second->UpdateValue();
    }
}

void WatchController::OnDestroy() { 注销所有监听(); }

}  // namespace hs::persistence
