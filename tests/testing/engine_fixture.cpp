/*
 * Gives each case a reset engine, fixed random seeds and a captured log, which is judged at
 * teardown.
 */
#include "tests/testing/engine_fixture.h"

namespace hs::testing {

void EngineTest::SetUp() {
    Engine::Reset();
    Log::ClearSinks();
    log = std::make_shared<CaptureLogSink>();
    Log::AddSink(log);
    Random::Seed(12345);
    FreshRandom::SetSeed(777);
}

void EngineTest::TearDown() {
    // Runs while the sink is still attached, so errors logged during the reset are judged too.
    Engine::Reset();
    if (!allowErrors) {
        for (auto& e : log->entries) {
            if (e.type != LogLevel::Error) continue;
            bool expected = false;
            // The whole message must match, not a part.
            for (auto& m : expectedErrors) expected = expected || e.message == m;
            if (!expected) ADD_FAILURE() << "unexpected engine error: " << e.message;
        }
    }
    Log::ClearSinks();
    FreshRandom::SetSeed(0);
}

}  // namespace hs::testing
