/*
 * Covers the platform layer from the command line to the window. ParsePlatformArgs is checked on
 * its own, then RunPlatformLoop is run off-screen for a fixed number of frames, and last a Window
 * is fed events pushed onto SDL's queue, which PollEvents passes to the InputSystem for the next
 * engine step to apply. Screen holds global state that these runs change, so the tests that open a
 * window or run the loop put it back at the end.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PlatformLoop.h"
#include "engine/platform/PlatformOptions.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"

using namespace engine;

namespace {
// Puts a program name in front, as in a real argv, which is why "prog" also comes back as the
// first entry of rest. The vector is a copy, so the caller's list stays as it was.
bool Parse(std::vector<const char*> args, PlatformOptions& o, std::vector<std::string>& rest,
           std::string& error) {
    args.insert(args.begin(), "prog");
    return ParsePlatformArgs(static_cast<int>(args.size()), args.data(), o, rest, error);
}
}  // namespace

TEST(PlatformOptionsTest, FlagsAreTakenOutAndTheRestKeptInOrder) {
    PlatformOptions o;
    std::vector<std::string> rest;
    std::string error;
    // The platform's own flags are mixed with others. --frames comes last without a value and is
    // still no error, because flags the parser does not know are passed on unjudged.
    ASSERT_TRUE(Parse({"--data-dir", "/tmp/x", "--offscreen", "--windowed", "720x1280", "--screenshot",
                       "out.png", "--at-frame", "30", "--frames"},
                      o, rest, error))
        << error;
    EXPECT_TRUE(o.offscreen);
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_EQ(o.screenshotPath, "out.png");
    EXPECT_EQ(o.atFrame, 30);
    EXPECT_EQ(rest, (std::vector<std::string>{"prog", "--data-dir", "/tmp/x", "--frames"}));

    PlatformOptions d;
    ASSERT_TRUE(Parse({}, d, rest, error));
    EXPECT_EQ(d.width, 540);
    EXPECT_EQ(d.height, 960);
    EXPECT_FALSE(d.offscreen);
    EXPECT_TRUE(d.screenshotPath.empty());
}

TEST(PlatformOptionsTest, MalformedValuesAreErrors) {
    struct Case {
        std::vector<const char*> args;
        // Each message is a fragment that the error text must contain. 8x8 is well formed but
        // still refused, so the size is checked as well as the syntax.
        const char* message;
    } cases[] = {
        {{"--windowed"}, "needs a value"},
        {{"--windowed", "540"}, "WIDTHxHEIGHT"},
        {{"--windowed", "x960"}, "WIDTHxHEIGHT"},
        {{"--windowed", "8x8"}, "WIDTHxHEIGHT"},
        {{"--windowed", "540x960junk"}, "WIDTHxHEIGHT"},
        {{"--at-frame", "0"}, "1 or more"},
        {{"--at-frame", "-3"}, "1 or more"},
        {{"--at-frame", "ten"}, "1 or more"},
        {{"--screenshot"}, "needs a value"},
        {{"--screenshot", ""}, "file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        PlatformOptions o;
        std::vector<std::string> rest;
        std::string error;
        EXPECT_FALSE(Parse(c.args, o, rest, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(PlatformLoopTest, AScreenshotRunStepsToTheFrameWritesAPngAndQuits) {
    std::filesystem::path path = std::filesystem::temp_directory_path() / "catchback_platform_test.png";
    // A picture left by an earlier run would make the check below pass without anything being
    // written.
    std::filesystem::remove(path);
    Engine engine;
    PlatformOptions o;
    o.offscreen = true;
    o.width = 64;
    o.height = 96;
    o.screenshotPath = path.string();
    o.atFrame = 5;
    ASSERT_EQ(RunPlatformLoop(engine, o), 0) << "needs an off-screen GL context (EGL + Mesa)";
    EXPECT_EQ(engine.FrameCount(), 5u);
    // Five frames of 1/60 s make 0.0833 s of engine time, however long the run really took.
    EXPECT_NEAR(engine.UnscaledTime(), 5.0 / 60.0, 1e-6) << "captured runs step fixed 1/60 s frames";
    EXPECT_EQ(Screen::Width(), 64);
    EXPECT_EQ(Screen::Height(), 96);
    std::ifstream f(path, std::ios::binary);
    ASSERT_TRUE(f);
    char sig[8] = {};
    f.read(sig, 8);
    // The PNG signature begins with a non-text byte, followed by the letters P, N and G, so the
    // comparison starts at the second byte.
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    std::filesystem::remove(path);
    Screen::SetSize(540, 960);
}

TEST(PlatformLoopTest, AnUnwritableScreenshotFailsTheRun) {
    Engine engine;
    PlatformOptions o;
    o.offscreen = true;
    o.width = 32;
    o.height = 32;
    o.screenshotPath = "/nonexistent-folder/x.png";
    o.atFrame = 1;
    EXPECT_EQ(RunPlatformLoop(engine, o), 1);
    Screen::SetSize(540, 960);
}

TEST(WindowTest, AWindowOpensWithTheSamplesTheSystemOffersOrWithoutWhenItOffersNone) {
    // 4 is what the game asks for; no system offers 64, and the window must still open.
    for (int wanted : {4, 64, 0}) {
        SCOPED_TRACE(wanted);
        WindowSettings s;
        s.offscreen = true;
        s.width = 32;
        s.height = 32;
        s.samples = wanted;
        std::string error;
        std::unique_ptr<Window> window = Window::Open(s, error);
        ASSERT_NE(window, nullptr) << error;
        EXPECT_TRUE(error.empty()) << error;
        // The count may be lower than requested but never higher, and falling back to fewer
        // samples must leave the error text empty.
        EXPECT_LE(window->Samples(), wanted);
        if (wanted == 0) {
            EXPECT_EQ(window->Samples(), 0);
        }
    }
    Screen::Reset();
}

namespace {
// Events as SDL delivers them to the window, pushed onto SDL's own queue.
void PushFinger(Uint32 type, SDL_TouchID device, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
}
void PushMouseButton(Uint32 type, Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}
void PushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

// Holds an off-screen window of 64 by 96 pixels beside an engine, so tests can push SDL events and
// then call Frame() to have them applied.
class WindowEventsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WindowSettings s;
        s.offscreen = true;
        s.width = 64;
        s.height = 96;
        std::string error;
        window = Window::Open(s, error);
        ASSERT_NE(window, nullptr) << error;
        window->PollEvents(nullptr);  // what opening the window queued
    }
    void TearDown() override {
        window.reset();
        Screen::Reset();
    }
    // Polling must come before the step: it queues the events, and the step turns them into the
    // state Input reports. The assertion leaves only this helper, not the test that called it.
    void Frame() {
        ASSERT_TRUE(window->PollEvents(&input));
        engine.Step();
    }
    Engine engine;
    // Bound to the engine's own system, so it has to be declared after engine.
    InputSystem& input = engine.GetSystem<InputSystem>();
    std::unique_ptr<Window> window;
};

TEST_F(WindowEventsTest, AFingerIsOneTouchInPixelsFromTheBottomLeftAndNeverAlsoAMousePress) {
    EXPECT_FALSE(Input::TouchSupported()) << "the off-screen driver has no touch screen";
    // On the 64 by 96 window 0.25 gives x = 16 and 0.75 gives 72 from the top, which is 96 - 72 =
    // 24 from the bottom.
    PushFinger(SDL_FINGERDOWN, 5, 1, 0.25f, 0.75f);
    PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 16, 72);  // SDL's stand-in for the finger
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0)->position, Vec2(16, 24));
    EXPECT_EQ(Input::GetTouch(0)->phase, TouchPhase::Began);
    EXPECT_TRUE(Input::TouchSupported()) << "a touch screen that reports a touch is one";
    EXPECT_FALSE(Input::MouseHeld());
    EXPECT_TRUE(Input::PointerBegan());

    PushFinger(SDL_FINGERUP, 5, 1, 0.5f, 0.5f);
    PushMouseButton(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 32, 48);
    Frame();
    // A lifted finger can still be read in the frame where it ends, with the position of the
    // release.
    EXPECT_EQ(Input::GetTouch(0)->phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0)->position, Vec2(32, 48));
    EXPECT_FALSE(Input::MouseWentUp());
}

TEST_F(WindowEventsTest, AClickIsNoTouchOnADesktopAndSdlsMouseMadeTouchesAreDropped) {
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 0, 16, 72);
    PushFinger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.25f, 0.75f);  // what SDL makes of it on phones
    Frame();
    EXPECT_TRUE(Input::MouseWentDown());
    EXPECT_EQ(Input::MousePosition(), Vec2(16, 24));
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::TouchSupported());
    EXPECT_TRUE(Input::PointerBegan()) << "the mouse is the pointer";
}

TEST_F(WindowEventsTest, LosingFocusCancelsTheTouchesAndLettersAndDigitsAreKeys) {
    PushFinger(SDL_FINGERDOWN, 5, 1, 0.5f, 0.5f);
    // The touch needs a frame of its own to begin before the loss of focus can cancel it.
    Frame();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    PushKey(SDLK_k);
    PushKey(SDLK_8);
    PushKey(SDLK_KP_1);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0)->phase, TouchPhase::Canceled);
    EXPECT_TRUE(Input::PointerCanceled());
    EXPECT_TRUE(Input::GetKeyDown(Key::K));
    EXPECT_TRUE(Input::GetKeyDown(Key::Digit8));
    EXPECT_TRUE(Input::GetKeyDown(Key::Digit1)) << "the keypad's digits are the digits";
}

TEST(PlatformOptionsTest, FixedStepRunsStepSixtiethsWhateverTheRealTime) {
    PlatformOptions o;
    std::vector<std::string> rest;
    std::string error;
    ASSERT_TRUE(Parse({"--fixed-step", "--frames", "3"}, o, rest, error)) << error;
    EXPECT_TRUE(o.fixedStep);
    // --frames is not a platform flag, so it stays in rest and maxFrames has to be set by hand
    // below.
    EXPECT_EQ(rest, (std::vector<std::string>{"prog", "--frames", "3"}));

    Engine engine;
    o.offscreen = true;
    o.width = 32;
    o.height = 32;
    o.maxFrames = 3;
    engine.SetTargetFrameRate(-1);  // unpaced: the frames are as short as the machine makes them
    ASSERT_EQ(RunPlatformLoop(engine, o), 0);
    EXPECT_EQ(engine.FrameCount(), 3u);
    EXPECT_NEAR(engine.UnscaledTime(), 3.0 / 60.0, 1e-6);
    Screen::Reset();
}
}  // namespace
