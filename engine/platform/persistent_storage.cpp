#ifdef __EMSCRIPTEN__
#include "engine/platform/persistent_storage.h"

#include <emscripten.h>

namespace hs {

void PersistentFilesChanged() {
    // One write-back at a time: a change during one is written by another right after it.
    EM_ASM({
        var s = Module.hsStorage || (Module.hsStorage = {busy : false, again : false});
        if (s.busy) { s.again = true; return; }
        var run = function() {
            s.busy = true;
            s.again = false;
            FS.syncfs(false, function(err) {
                if (err) console.error('housestack: saving to the browser storage failed: ' + err);
                s.busy = false;
                if (s.again) run();
            });
        };
        run();
    });
}

}  // namespace hs
#endif  // __EMSCRIPTEN__
