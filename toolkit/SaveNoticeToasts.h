// SaveNoticeToasts: the records' notices (persistence/SaveNotices.h) as the game's toasts. Each
// kind has its words ("存档成功!", "删除存档!", "存档失败! 记录未能写入磁盘"); a changed value reads
// "金币 +10" in green when it grew and "金币 -6" in red when it fell. The scene's TipController
// shows them for the notice's seconds; a scene without one gets the line "提示: …" in the log.
// Main thread only.
#pragma once

#include <string>

namespace hs::persistence {
struct SaveNotice;
}

namespace hs::toolkit {

struct SaveNoticeToasts {
    /// The toast text of a notice, with its colour tags.
    static std::string Text(const hs::persistence::SaveNotice& notice);
    /// From now on every notice becomes a toast; calling it again changes nothing.
    static void Show();
    /// Notices are no longer shown (tests).
    static void Stop();
};

}  // namespace hs::toolkit
