#include "tests/testing/engine_fixture.h"

namespace hs::testing {

void EngineTest::SetUp() {
    Engine::Reset();
    Debug::ClearSinks();
    log = std::make_shared<CaptureLogSink>();
    Debug::AddSink(log);
    Random::InitState(12345);
    SystemRandom::SetSeed(777);
}

void EngineTest::TearDown() {
    Engine::Reset();
    if (!allowErrors) {
        for (auto& e : log->entries)
            if (e.type == LogType::Error) ADD_FAILURE() << "unexpected engine error: " << e.message;
    }
    Debug::ClearSinks();
    SystemRandom::SetSeed(0);
}

}  // namespace hs::testing
