/*
 * Turns save notices into toast text for the current TipController, or into log lines when there
 * is none. Show and Stop share one listener id, so at most one listener is registered at a time.
 */
#include "toolkit/SaveNoticeToasts.h"

#include <cstdint>

#include "engine/core/log.h"
#include "persistence/SaveNotices.h"
#include "toolkit/Tip.h"
#include "util/StringExtensions.h"

using namespace hs::persistence;

namespace hs::toolkit {

namespace {
// Id from SaveNotices::Listen; 0 stands for not listening, so Show and Stop test it as a flag.
int listener = 0;
}

std::string SaveNoticeToasts::Text(const SaveNotice& n) {
    switch (n.kind) {
        case SaveNotice::Kind::Saved: return "存档成功!";
        case SaveNotice::Kind::Deleted: return "删除存档!";
        case SaveNotice::Kind::SaveFailed: return "存档失败! 记录未能写入磁盘";
        case SaveNotice::Kind::ValueChanged: break;
    }
    // "#金币 -6#" with the text between the markers coloured: green for more, red for less.
    const int64_t d = static_cast<int64_t>(n.after) - n.before;
    const std::string text = "#" + n.name + " " + (d > 0 ? "+" : "-") + std::to_string(d > 0 ? d : -d) + "#";
    return hs::util::StringExtensions::ReplaceColorAdvanced(
        text, "#", d > 0 ? hs::Color{0, 1, 0, 1} : hs::Color{1, 0, 0, 1}, true);
}

void SaveNoticeToasts::Show() {
    if (listener) return;
    listener = SaveNotices::Listen([](const SaveNotice& n) {
        const std::string text = Text(n);
        if (TipController::Instance) TipController::Instance->提示(text, n.seconds);
        else hs::Log::Info("提示: " + text);
    });
}

void SaveNoticeToasts::Stop() {
    if (listener) SaveNotices::Unlisten(listener);
    listener = 0;
}

}  // namespace hs::toolkit
