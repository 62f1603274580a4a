// clang-format off
#ifdef __EMSCRIPTEN__
#include "engine/platform/persistent_storage.h"

#include <emscripten.h>

namespace hs {

void PersistentFilesChanged() {
    // One write-back at a time: a change during one is written by another right after it. A
    // failed one turns saving off (web/storage.js's hsStorage.fail tells the player once).
    EM_ASM({
        // `written` counts the write-backs that finished: a page script waits on it before a reload.
        var s = Module.hsStorage || (Module.hsStorage = {busy : false, again : false, written : 0, problem : ''});
        if (s.problem) return;
        if (s.busy) { s.again = true; return; }
        var run = function() {
            s.busy = true;
            s.again = false;
            FS.syncfs(false, function(err) {
                s.busy = false;
                if (err) {
                    if (s.fail) s.fail('saving to the browser storage failed: ' + err);
                    else s.problem = 'saving to the browser storage failed: ' + err;
                    return;
                }
                s.written++;
                if (s.again) run();
            });
        };
        run();
    });
}

std::string PersistentStorageProblem() {
    const int n = EM_ASM_INT({
        var s = Module.hsStorage;
        return s && s.problem ? lengthBytesUTF8(String(s.problem)) : 0;
    });
    if (n <= 0) return {};
    std::string problem(static_cast<size_t>(n) + 1, '\0');
    EM_ASM({ stringToUTF8(String(Module.hsStorage.problem), $0, $1); }, problem.data(), n + 1);
    problem.resize(static_cast<size_t>(n));
    return problem;
}

}  // namespace hs
#endif  // __EMSCRIPTEN__
// clang-format on: the page's JavaScript above is kept as written
