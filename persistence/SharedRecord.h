// One loaded instance of a record type for the present data folder: read on first use, read
// again when the persistent data folder changes, and forgotten when the engine is reset (each
// test starts from its own files). That instance is the live record of RecordService<T>, so it
// can be read, changed and listened to the way the settings are. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/application.h"
#include "persistence/RecordService.h"

namespace hs::persistence {

template <class T>
T& SharedRecordOf(const char* resetKey) {
    static std::unique_ptr<T> record;
    static std::string folder;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        hs::Engine::AddHook(hs::Phase::Reset, resetKey, [] {
            RecordService<T>::Detach(record.get());
            record.reset();
        });
    }
    // Asked on every use (some every frame): the name alone, the folder is made when it is written.
    const std::string now = hs::Application::persistentDataFolderName();
    if (!record || folder != now) {
        RecordService<T>::Detach(record.get());
        record = std::make_unique<T>();
        folder = now;
        record->Load();
        RecordService<T>::Attach(record.get());
    }
    return *record;
}

}  // namespace hs::persistence
