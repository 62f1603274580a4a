/*
 * Runs an event's callbacks in order and rebuilds the list from those that ask to stay. During a
 * pass, adding and removing only queue their changes, which are replayed in order once the new
 * list is in place.
 */
#include "persistence/Listen.h"

#include <algorithm>
#include <stdexcept>

#include "persistence/PlayersDataController.h"

namespace hs::persistence {

void Listen::Called(const std::any& param) {
    if (calling_) {
        // Raising the list from inside one of its own callbacks would run it twice over.
        throw std::logic_error("Listen::Called: the event is already being raised; raise it after this pass");
    }
    calling_ = true;
    std::vector<std::shared_ptr<IAction>> kept;
    try {
        // By index over a list that only the deferred changes below may alter.
        for (size_t i = 0; i < EventCall.size(); ++i) {
            // The reference holds through the callback because AddAction and Remove leave
            // EventCall alone during a pass.
            auto& a = EventCall[i];
            if (a->Fun && a->Fun(param)) kept.push_back(a);
        }
    } catch (...) {
        // EventCall is still untouched here, but changes queued in this pass are lost. With
        // calling_ left set, every later raise would throw.
        calling_ = false;
        deferred_.clear();
        throw;
    }
    calling_ = false;
    EventCall = std::move(kept);
    auto changes = std::move(deferred_);
    deferred_.clear();
    for (auto& [add, a] : changes) {
        if (add) AddAction(a);
        else Remove(a);
    }
}

void Listen::AddAction(std::shared_ptr<IAction> action) {
    if (!action) return;
    if (calling_) deferred_.emplace_back(true, std::move(action));
    else EventCall.push_back(std::move(action));
}

void Listen::Remove(const std::shared_ptr<IAction>& a) {
    if (calling_) {
        deferred_.emplace_back(false, a);
        return;
    }
    auto it = std::find(EventCall.begin(), EventCall.end(), a);
    // Erases one match only, so an action added twice needs two removals.
    if (it != EventCall.end()) EventCall.erase(it);
}

persistence::PlayersSaveData* ListenController::PlayersSaveData() const {
    return PlayersDataController::Instance ? &PlayersDataController::Instance->PlayersSaveData : nullptr;
}

}  // namespace hs::persistence
