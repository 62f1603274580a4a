// Test helpers: a fixture that resets the engine around each test, captures the log and fails
// the test on an unexpected engine error.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace hs::testing {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Runs n frames of dt seconds on the virtual clock.
    void Frames(int n, float dt = 1.0f / 60.0f) { Engine::RunFrames(n, dt); }
    /// Advances by whole seconds at 60 frames per second.
    void Seconds(float s, float dt = 1.0f / 60.0f) { Frames(static_cast<int>(s / dt + 0.5f), dt); }
    std::shared_ptr<CaptureLogSink> log;
    /// Errors logged are failures unless the test expects them: all of them (allowErrors) or
    /// those whose message is one of expectedErrors.
    bool allowErrors = false;
    std::vector<std::string> expectedErrors;
};

}  // namespace hs::testing
