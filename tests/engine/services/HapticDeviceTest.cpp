// Pulses reach the registered haptic device (the platform's rumble, a fake here) as each kind
// feels, unless the gate mutes them; nothing reaches a device once it is taken away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/services/Haptics.h"

using namespace engine;

namespace {

struct FakeDevice : IHapticDevice {
    struct Call {
        float strength, seconds;
    };
    std::vector<Call> calls;
    void Rumble(float strength, float seconds) override { calls.push_back({strength, seconds}); }
};

class HapticDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override { Haptics::SetDevice(&device); }
    void TearDown() override {
        // Process-wide: leave nothing behind for other tests.
        Haptics::SetDevice(nullptr);
        Haptics::SetGate(nullptr);
    }
    Engine engine;
    FakeDevice device;
};

TEST_F(HapticDeviceTest, EachPulseRumblesTheDeviceOnceAsItsKindFeels) {
    const HapticKind kinds[] = {HapticKind::Selection,  HapticKind::Success,     HapticKind::Warning,
                                HapticKind::Failure,    HapticKind::LightImpact, HapticKind::MediumImpact,
                                HapticKind::HeavyImpact};
    for (HapticKind k : kinds) {
        SCOPED_TRACE(std::string(HapticKindName(k)));
        device.calls.clear();
        Haptics::Play(k);
        ASSERT_EQ(device.calls.size(), 1u);
        float strength = 0, seconds = 0;
        Haptics::Feel(k, strength, seconds);
        EXPECT_FLOAT_EQ(device.calls[0].strength, strength);
        EXPECT_FLOAT_EQ(device.calls[0].seconds, seconds);
        // What a motor can play: a real strength and a short, real length.
        EXPECT_GT(strength, 0.0f);
        EXPECT_LE(strength, 1.0f);
        EXPECT_GT(seconds, 0.0f);
        EXPECT_LE(seconds, 0.5f);
    }
    // Heavier impacts are stronger.
    float light, medium, heavy, s;
    Haptics::Feel(HapticKind::LightImpact, light, s);
    Haptics::Feel(HapticKind::MediumImpact, medium, s);
    Haptics::Feel(HapticKind::HeavyImpact, heavy, s);
    EXPECT_LT(light, medium);
    EXPECT_LT(medium, heavy);
}

TEST_F(HapticDeviceTest, AClosedGateKeepsPulsesOffTheDeviceButTheyAreStillRecorded) {
    Haptics::SetGate([] { return false; });
    Haptics::Play(HapticKind::HeavyImpact);
    EXPECT_TRUE(device.calls.empty());
    Haptics::PlayAlways(HapticKind::LightImpact);  // the confirmation of switching haptics off
    EXPECT_EQ(device.calls.size(), 1u);
    const auto& pulses = engine.GetSystem<Haptics>().Pulses();
    ASSERT_EQ(pulses.size(), 2u);
    EXPECT_FALSE(pulses[0].played);
    EXPECT_TRUE(pulses[1].played);
}

TEST_F(HapticDeviceTest, ADeviceTakenAwayIsNotRumbledAgain) {
    Haptics::Play(HapticKind::MediumImpact);
    Haptics::SetDevice(nullptr);  // the window loop closing the controller at exit
    Haptics::Play(HapticKind::MediumImpact);
    EXPECT_EQ(device.calls.size(), 1u);
    EXPECT_EQ(engine.GetSystem<Haptics>().Pulses().size(), 2u) << "still recorded";
}

}  // namespace
