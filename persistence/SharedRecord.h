// One loaded instance of a record type for the present data folder: read on first use, read
// again when the persistent data folder changes, and forgotten when the engine is reset (each
// test starts from its own files). Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/application.h"

template <class T>
T& SharedRecordOf(const char* resetKey) {
    static std::unique_ptr<T> record;
    static std::string folder;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        hs::Engine::AddHook(hs::Phase::Reset, resetKey, [] { record.reset(); });
    }
    const std::string now = hs::Application::persistentDataFolder();
    if (!record || folder != now) {
        record = std::make_unique<T>();
        folder = now;
        record->Load();
    }
    return *record;
}
