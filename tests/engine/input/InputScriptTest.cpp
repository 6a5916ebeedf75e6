// The input script text: what the reader takes and refuses, what the writer writes, and a recorded
// play replayed through the scripted finger.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptWriter.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Screen.h"

using namespace engine;

namespace {

// Shows what the reader lets pass: blank lines, comments alone or after a step, tabs, leading
// spaces, Windows line ends, and numbers such as ".25" and "1e-1". Frames may be skipped, and
// several steps may share one frame as long as down and up still alternate, as in frame 5 of the
// last case.
TEST(InputScriptTest, GoodScriptsGiveTheirSteps) {
    using A = FingerAction;
    struct Case {
        const char* text;
        std::vector<InputStep> steps;
    } cases[] = {
        {"", {}},
        {"# only a comment\n\n   \n", {}},
        {"1 down 0.5 0.5\n1 up 0.5 0.5", {{1, A::Down, 0.5, 0.5}, {1, A::Up, 0.5, 0.5}}},
        {"  3\tdown  0 1  # a corner\r\n4 move .25 1e-1\r\n9 cancel 1 0\r\n",
         {{3, A::Down, 0.0, 1.0}, {4, A::Move, 0.25, 0.1}, {9, A::Cancel, 1.0, 0.0}}},
        {"2 down 0.1 0.2\n5 move 0.3 0.4\n5 up 0.3 0.4\n5 down 0.3 0.4\n7 up 0.3 0.4",
         {{2, A::Down, 0.1, 0.2},
          {5, A::Move, 0.3, 0.4},
          {5, A::Up, 0.3, 0.4},
          {5, A::Down, 0.3, 0.4},
          {7, A::Up, 0.3, 0.4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        InputScript script;
        std::string error;
        ASSERT_TRUE(InputScript::Parse(c.text, "play.txt", script, error)) << error;
        EXPECT_EQ(script.Steps(), c.steps);
    }
}

TEST(InputScriptTest, ABadLineIsNamedWithItsNumberAndWhatIsWrong) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"1 down 0.5", "play.txt:1: expected '<frame> down|move|up|cancel <x> <y>', got 3 words"},
        {"\n# fine\n1 down 0.5 0.5 0.5", "play.txt:3: expected"},
        {"0 down 0.5 0.5", "play.txt:1: the frame must be a whole number of 1 or more, got '0'"},
        {"-1 down 0.5 0.5", "play.txt:1: the frame must be a whole number"},
        {"+2 down 0.5 0.5", "play.txt:1: the frame must be a whole number"},
        {"2.5 down 0.5 0.5", "play.txt:1: the frame must be a whole number"},
        {"99999999999999999999 down 0.5 0.5", "play.txt:1: the frame must be a whole number"},
        {"1 tap 0.5 0.5", "play.txt:1: unknown step 'tap' (down, move, up or cancel)"},
        {"1 DOWN 0.5 0.5", "play.txt:1: unknown step 'DOWN'"},
        {"1 down 1.5 0.5", "play.txt:1: x must be a fraction of the screen width from 0 to 1, got '1.5'"},
        {"1 down -0 -0.1", "play.txt:1: y must be a fraction of the screen height from 0 to 1, got '-0.1'"},
        {"1 down nan 0.5", "play.txt:1: x must be a fraction"},
        {"1 down 0.5 inf", "play.txt:1: y must be a fraction"},
        {"1 down 0.5x 0.5", "play.txt:1: x must be a fraction"},
        {"1 down 0,5 0.5", "play.txt:1: x must be a fraction"},
        {"5 down 0.5 0.5\n4 up 0.5 0.5",
         "play.txt:2: frame 4 comes after frame 5; frames must not go backwards"},
        {"1 down 0.5 0.5\n2 down 0.5 0.5",
         "play.txt:2: down while the finger is already down (since line 1)"},
        {"1 move 0.5 0.5", "play.txt:1: move while the finger is up (no down before it)"},
        {"1 down 0.5 0.5\n2 cancel 0.5 0.5\n3 up 0.5 0.5", "play.txt:3: up while the finger is up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        InputScript script;
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, "play.txt", script, error));
        // Matches only the start of the message, which lets the table cut long texts short.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        // The script is new for each case, so this shows that Parse stores nothing on failure,
        // even when an earlier line was good, as with "5 down" followed by "4 up".
        EXPECT_TRUE(script.Steps().empty()) << "nothing of a bad script is played";
    }
}

TEST(InputScriptTest, AFileThatCannotBeReadIsAnError) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(InputScript::Load("/nonexistent-folder/play.txt", script, error));
    EXPECT_EQ(error, "/nonexistent-folder/play.txt: cannot be read");
    // On Linux a folder can be opened as a file stream and fails only when it is read, so checking
    // the open alone would not be enough. The same error string is reused, so Load must replace
    // the old text and not add to it.
    const std::string folder = std::filesystem::temp_directory_path().string();
    EXPECT_FALSE(InputScript::Load(folder, script, error)) << "a folder is no script";
    EXPECT_EQ(error, folder + ": cannot be read");
}

// Fraction divides a pixel position by the screen size and keeps only the digits needed to get the
// same float back. For 1 of 3, 0.33333333 times 3 is 0.99999999, which rounds to 1 as a float;
// with one digit less the product is 0.9999999, which does not. Positions off the screen are
// clamped, so -12 gives "0" and 600 of 540 gives "1".
TEST(InputScriptWriterTest, FractionsAreTheShortestTextThatReplaysToTheSamePixel) {
    struct Case {
        float pixels;
        int size;
        const char* text;
    } cases[] = {
        {270, 540, "0.5"},
        {0, 540, "0"},
        {540, 540, "1"},
        {135, 540, "0.25"},
        {-12, 540, "0"},
        {600, 540, "1"},
        {1, 3, "0.33333333"},
        {100, 960, "0.10416667"},
        {0.5f, 960, "0.00052083333"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixels);
        const std::string text = InputScriptWriter::Fraction(c.pixels, c.size);
        EXPECT_EQ(text, c.text);
        InputScript script;
        std::string error;
        // Goes through the real parser, so the writer's number format must be one that the reader
        // accepts.
        ASSERT_TRUE(InputScript::Parse("1 down " + text + " 0", "f", script, error)) << error;
        // Exact comparison on purpose; the clamp covers the two off-screen cases, where -12 comes
        // back as 0 and 600 as 540.
        EXPECT_EQ(InputScript::ToPixels(script.Steps()[0].x, c.size),
                  std::clamp(c.pixels, 0.0f, float(c.size)));
    }
    // Every pixel position a finger can have on a phone screen comes back exactly.
    for (float px = 0; px <= 540; px += 0.37f) {
        // About 1,460 positions are tried, most of them not whole pixels. The fraction is read as
        // a double, and only the pixel result has to equal the original float.
        double back = std::stod(InputScriptWriter::Fraction(px, 540));
        ASSERT_EQ(InputScript::ToPixels(back, 540), px) << px;
    }
}

TEST(InputScriptWriterTest, WritesAHeaderAndOneReadableLinePerStep) {
    std::ostringstream out;
    InputScriptWriter writer(out);
    writer.WriteHeader(540, 960);
    // Positions go in as pixels together with the screen size and come out as fractions: 270 of
    // 540 and 480 of 960 are both 0.5.
    writer.Write(1, FingerAction::Down, {270, 480}, 540, 960);
    writer.Write(12, FingerAction::Move, {54, 96}, 540, 960);
    writer.Write(12, FingerAction::Cancel, {54, 96}, 540, 960);
    EXPECT_TRUE(writer.Good());
    const std::string text = out.str();
    EXPECT_NE(text.find("# recorded on a 540x960 screen\n"), std::string::npos) << text;
    // The leading line break proves that the first step starts a line of its own after the header.
    EXPECT_NE(text.find("\n1 down 0.5 0.5\n12 move 0.1 0.1\n12 cancel 0.1 0.1\n"), std::string::npos) << text;
    InputScript script;
    std::string error;
    // The header must read as comments only: the whole text parses, and just the three written
    // steps come back.
    EXPECT_TRUE(InputScript::Parse(text, "recorded", script, error)) << error;
    EXPECT_EQ(script.Steps().size(), 3u);

    std::string openError;
    // A failed open returns a null pointer and puts the reason in the string.
    EXPECT_EQ(InputScriptWriter::Open("/nonexistent-folder/rec.txt", openError), nullptr);
    EXPECT_EQ(openError, "/nonexistent-folder/rec.txt: cannot be written");
}

// The primary pointer of one frame, for comparing a play with its replay.
struct PointerFrame {
    Vec2 position, delta;
    bool pressed, began, ended, canceled;
    // Compares floats exactly, which works only because recorded fractions turn back into the very
    // same pixels.
    bool operator==(const PointerFrame&) const = default;
};
// Reads the static Input functions, so it must be called right after the Step whose frame it is to
// describe.
PointerFrame Sample() {
    return {Input::PointerPosition(), Input::PointerDelta(), Input::PointerPressed(),
            Input::PointerBegan(),    Input::PointerEnded(), Input::PointerCanceled()};
}
// Lets a failed comparison print readable values; without it GoogleTest would show the struct as
// raw bytes.
std::ostream& operator<<(std::ostream& os, const PointerFrame& p) {
    return os << "(" << p.position.x << "," << p.position.y << ") d(" << p.delta.x << "," << p.delta.y << ")"
              << (p.pressed ? " pressed" : "") << (p.began ? " began" : "") << (p.ended ? " ended" : "")
              << (p.canceled ? " canceled" : "");
}

TEST(InputRecordingTest, ARecordedTouchPlayReplaysFrameForFrame) {
    // Touches of every kind, on a screen that is not the default, with frames of no events between.
    Screen::SetSize(720, 1280);
    using Frame = std::function<void(InputSystem&)>;
    // One entry per frame: each function queues that frame's events, and an empty one stands for a
    // frame without any. The replay has to match on those quiet frames too.
    const std::vector<Frame> play = {
        [](InputSystem& in) {
            in.QueueFingerDown(1, 4, {100.25f, 200});
        },
        [](InputSystem& in) {
            in.QueueFingerMove(1, 4, {130, 190.5f});
        },
        [](InputSystem&) {},
        [](InputSystem& in) {
            in.QueueFingerMove(1, 4, {131, 191});
            in.QueueFingerDown(1, 5, {600, 600});  // a second finger is not the pointer
        },
        [](InputSystem& in) {
            in.QueueFingerUp(1, 4, {140, 191});
        },
        [](InputSystem& in) {
            in.QueueFingerDown(1, 6, {10, 1270});
            in.QueueFingerUp(1, 6, {11, 1270});  // a tap inside one frame
        },
        [](InputSystem&) {},
        [](InputSystem&) {},
        [](InputSystem& in) {
            in.QueueFingerDown(1, 7, {719.9f, 0.1f});
        },
        [](InputSystem& in) { in.QueueCancelAllTouches(); },
        [](InputSystem&) {},
    };
    // Declared outside the block because the writer refers to this stream and is owned by the
    // engine; the stream must outlive both.
    std::ostringstream recording;
    std::vector<PointerFrame> live;
    {
        Engine engine;
        InputSystem& in = engine.GetSystem<InputSystem>();
        in.SetTouchScreen(true);
        // Attached before the first Step, so that recorded frame numbers line up with the replay,
        // which also starts at frame 1.
        in.RecordTo(std::make_unique<InputScriptWriter>(recording));
        for (const Frame& f : play) {
            f(in);
            engine.Step();
            live.push_back(Sample());
        }
    }
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputScript::Parse(recording.str(), "recorded", script, error)) << error << "\n"
                                                                                << recording.str();
    Engine engine;
    // No events are queued on this engine: the pointer it shows comes from the script alone.
    engine.GetSystem<InputSystem>().PlayScript(std::move(script));
    for (std::size_t i = 0; i < live.size(); ++i) {
        engine.Step();
        // Deltas and the began, ended and canceled flags are compared as well, so the right
        // positions in the wrong frames would still fail.
        EXPECT_EQ(Sample(), live[i]) << "frame " << i + 1 << "\n" << recording.str();
    }
    // The screen size is shared state that outlives the engines, so it is put back for later
    // tests. This must come after the replay, which needs the recording's size to turn fractions
    // into the same pixels.
    Screen::Reset();
}

TEST(InputRecordingTest, AMousePlayIsRecordedAsTouchZeroAndAlwaysMakesAReadableScript) {
    std::ostringstream recording;
    Engine engine;
    InputSystem& in = engine.GetSystem<InputSystem>();
    in.QueueMouseMove({5, 5});  // moves without the button are not recorded
    engine.Step();
    in.QueueMouseDown({54, 96});
    engine.Step();
    // Two frames have already run and the button is down. The recording therefore has to open with
    // a down of its own in frame 3, since the reader refuses a move or an up without a down before
    // it.
    in.RecordTo(std::make_unique<InputScriptWriter>(recording));  // started while the button is held
    in.QueueMouseMove({108, 96});
    engine.Step();
    // Frame 4 changes nothing and leaves no line in the recording.
    engine.Step();
    in.QueueMouseUp({108, 96});
    // Both steps of frame 5 are written at 0.5 0.5, where the pointer ends the frame, although the
    // button was released at 108, 96.
    in.QueueMouseDown({270, 480});  // released and pressed again inside one frame
    engine.Step();
    in.QueueMouseUp({270, 480});
    in.QueueMouseDown({0, 0});
    // Frame 6 begins with the button held, so its three events become up, down, up and the steps
    // keep alternating.
    in.QueueMouseUp({0, 0});  // lifted, then a whole click, inside one frame
    engine.Step();
    // Read while the engine is still running, so each Step must already have written its lines to
    // the stream.
    const std::string text = recording.str();
    // Steps carry where the pointer was at the end of their frame, which is all a frame shows.
    EXPECT_NE(text.find("\n3 down 0.2 0.1\n5 up 0.5 0.5\n5 down 0.5 0.5\n6 up 0 0\n6 down 0 0\n6 up 0 0\n"),
              std::string::npos)
        << text;
    InputScript script;
    std::string error;
    EXPECT_TRUE(InputScript::Parse(text, "recorded", script, error)) << error << "\n" << text;
}

}  // namespace
