#ifdef __EMSCRIPTEN__
#include "engine/platform/persistent_storage.h"

#include <emscripten.h>

namespace hs {

void PersistentFilesChanged() {
    // One write-back at a time: a change during one is written by another right after it.
    EM_ASM({
        // `written` counts the write-backs that finished: a page script waits on it before a reload.
        var s = Module.hsStorage || (Module.hsStorage = {busy : false, again : false, written : 0});
        if (s.busy) { s.again = true; return; }
        var run = function() {
            s.busy = true;
            s.again = false;
            FS.syncfs(false, function(err) {
                if (err) console.error('housestack: saving to the browser storage failed: ' + err);
                else s.written++;
                s.busy = false;
                if (s.again) run();
            });
        };
        run();
    });
}

}  // namespace hs
#endif  // __EMSCRIPTEN__
