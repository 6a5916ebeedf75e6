// The rumble of desktop play, checked on SDL's virtual game controllers (no hardware needed).
#include <SDL.h>
#include <gtest/gtest.h>

#include "tests/support/LogCapture.h"

#include <limits>
#include <string>
#include <vector>

#include "engine/platform/GameControllerRumble.h"
#include "engine/platform/PlatformLoop.h"
#include "engine/platform/PlatformOptions.h"
#include "engine/platform/Screen.h"
#include "engine/runtime/Engine.h"

using namespace engine;

namespace {

// A virtual controller, with motors (recording what it is told) or without.
struct Pad {
    struct Call {
        Uint16 low, high;
    };
    std::vector<Call> calls;
    int index = -1;
    SDL_JoystickID id = -1;

    // SDL calls this through a plain C function pointer, so it is static and gets its Pad back
    // from the userdata set in Attach. Returning 0 tells SDL that the rumble succeeded.
    static int SDLCALL Record(void* self, Uint16 low, Uint16 high) {
        static_cast<Pad*>(self)->calls.push_back({low, high});
        return 0;
    }
    // SDL keeps the address of this Pad for the callback, so the Pad must stay in place until the
    // virtual device is detached.
    void Attach(const char* name, bool motors) {
        SDL_VirtualJoystickDesc d{};
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        d.name = name;
        d.userdata = this;
        // With no callback set, SDL treats the controller as one that cannot rumble.
        if (motors) d.Rumble = &Pad::Record;
        index = SDL_JoystickAttachVirtualEx(&d);
        // A device index can shift when another device goes away, but the instance ID stays with
        // this one, so later lookups use the ID.
        id = SDL_JoystickGetDeviceInstanceID(index);
    }
};

class GameControllerRumbleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        // Skipping here keeps the test body from running, but TearDown still runs. Both pads then
        // have id -1 and are passed over.
        if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "a real controller is connected; it would be found first";
    }
    void TearDown() override {
        // The current index is looked up again from the instance ID, counting down so that a
        // detach cannot shift the entries still to be visited. This comes before SDL shuts down
        // and before the pads that the callbacks point at are destroyed.
        for (Pad* p : {&plain, &rumbling})
            if (p->id >= 0)
                for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
                    if (SDL_JoystickGetDeviceInstanceID(i) == p->id) SDL_JoystickDetachVirtual(i);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    Pad plain, rumbling;
};

TEST_F(GameControllerRumbleTest, TheFirstControllerWithMotorsIsOpenedAndClosedWithTheDevice) {
    // The pad without motors is attached first, so the search has to try it, give it up and go on
    // to the next.
    plain.Attach("Plain Pad", false);
    rumbling.Attach("Rumble Pad", true);
    ASSERT_TRUE(SDL_IsGameController(plain.index) && SDL_IsGameController(rumbling.index));
    std::unique_ptr<GameControllerRumble> device = GameControllerRumble::OpenFirst();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->Name(), "Rumble Pad");
    device->Rumble(1.0f, 0.05f);
    ASSERT_EQ(rumbling.calls.size(), 1u);
    EXPECT_EQ(rumbling.calls[0].low, 65535);
    EXPECT_EQ(rumbling.calls[0].high, 65535);
    // SDL finds a controller by instance ID only while it is open, so a null result here means
    // closed.
    EXPECT_EQ(SDL_GameControllerFromInstanceID(plain.id), nullptr) << "the pad without motors was left open";
    ASSERT_NE(SDL_GameControllerFromInstanceID(rumbling.id), nullptr);
    device.reset();
    EXPECT_EQ(SDL_GameControllerFromInstanceID(rumbling.id), nullptr) << "not closed";
}

TEST_F(GameControllerRumbleTest, StrongerPulsesDriveTheMotorsHarderAndNonsenseDrivesNothing) {
    rumbling.Attach("Rumble Pad", true);
    std::unique_ptr<GameControllerRumble> device = GameControllerRumble::OpenFirst();
    ASSERT_NE(device, nullptr);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float strength, seconds;
        bool drives;
    };
    // Strength and duration must both be above zero for the motors to run. NaN in either place
    // counts as nothing, while a strength of 2.0 still drives them.
    const Case cases[] = {{0.3f, 0.02f, true},  {0.9f, 0.05f, true},   {2.0f, 0.05f, true},
                          {0.0f, 0.05f, false}, {-1.0f, 0.05f, false}, {nan, 0.05f, false},
                          {0.5f, 0.0f, false},  {0.5f, nan, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("strength " + std::to_string(c.strength) + " for " + std::to_string(c.seconds) + " s");
        rumbling.calls.clear();
        device->Rumble(c.strength, c.seconds);
        EXPECT_EQ(rumbling.calls.size(), c.drives ? 1u : 0u);
    }
    // Light, heavy, and beyond full (held at full).
    std::vector<Pad::Call> driven;
    for (float s : {0.3f, 0.9f, 2.0f}) {
        rumbling.calls.clear();
        device->Rumble(s, 0.05f);
        // at() throws when no call was recorded, so a missing pulse fails the test instead of
        // reading past the end.
        driven.push_back(rumbling.calls.at(0));
    }
    EXPECT_LT(driven[0].high, driven[1].high);
    EXPECT_LT(driven[0].low, driven[1].low);
    EXPECT_LT(driven[0].low, driven[0].high) << "a light pulse is mostly the small motor";
    EXPECT_GT(driven[0].low, 0);
    EXPECT_EQ(driven[2].low, 65535);
    EXPECT_EQ(driven[2].high, 65535);
}

TEST_F(GameControllerRumbleTest, WithoutAControllerThatCanRumbleNothingOpensAndNothingIsSaid) {
    testsupport::LogCapture log;
    EXPECT_EQ(GameControllerRumble::OpenFirst(), nullptr) << "no controller at all";
    plain.Attach("Plain Pad", false);
    EXPECT_EQ(GameControllerRumble::OpenFirst(), nullptr) << "one without motors";
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(GameControllerRumbleTest, OffScreenRunsAndScreenshotsNeverTakeTheController) {
    rumbling.Attach("Rumble Pad", true);
    int handed = 0;
    Engine engine;
    PlatformOptions o;
    o.offscreen = true;
    o.width = 32;
    o.height = 32;
    o.maxFrames = 2;
    // Counts how often the loop hands over a device; two frames are run and the count must stay 0.
    o.hapticDevice = [&](IHapticDevice*) { ++handed; };
    ASSERT_EQ(RunPlatformLoop(engine, o), 0);
    EXPECT_EQ(handed, 0);
    EXPECT_EQ(SDL_GameControllerFromInstanceID(rumbling.id), nullptr);
    Screen::Reset();
}

}  // namespace
