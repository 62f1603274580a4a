// Vibration without a device (a headless run): a pulse does nothing and reports so, but every
// pulse asked for is counted, clamped to what a device takes.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/platform/vibration.h"

using hs::Vibration;

TEST(Vibration, WithoutADeviceAPulseIsCountedClampedAndReportedAsNotTaken) {
    Vibration::ResetRequests();
    EXPECT_FALSE(Vibration::Available());
    EXPECT_FALSE(Vibration::Pulse(0.5f, 0.05f));
    EXPECT_EQ(Vibration::requestCount(), 1);
    EXPECT_FLOAT_EQ(Vibration::lastRequest().strength, 0.5f);
    EXPECT_FLOAT_EQ(Vibration::lastRequest().seconds, 0.05f);
    struct Case {
        float strength, seconds, wantStrength, wantSeconds;
    };
    const Case cases[] = {{2.0f, 9.0f, 1.0f, 5.0f}, {-1.0f, -0.5f, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        Vibration::Pulse(c.strength, c.seconds);
        EXPECT_FLOAT_EQ(Vibration::lastRequest().strength, c.wantStrength);
        EXPECT_FLOAT_EQ(Vibration::lastRequest().seconds, c.wantSeconds);
    }
    EXPECT_EQ(Vibration::requestCount(), 3);
    hs::Engine::Reset();
    EXPECT_EQ(Vibration::requestCount(), 0) << "a reset starts the count again";
}
