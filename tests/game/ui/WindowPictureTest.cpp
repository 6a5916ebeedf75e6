// The windows as a player sees them, drawn off screen at 540 x 960 from the shipped content in the
// same states tools/window-pictures draws (`window-pictures OUT_DIR NAME` makes the picture a
// test looks at): each headline, picture and button is there, in its colours, where it belongs.
#include <gtest/gtest.h>

#include "tests/support/OffscreenPictureTest.h"

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "tests/game/ui/WindowStates.h"
#include "tests/support/TempAssets.h"
#include "tests/support/TempDataFolder.h"

namespace {

using Pixels = std::vector<std::uint8_t>;
using Colour = std::function<bool(int r, int g, int b)>;

const Colour WHITE = [](int r, int g, int b) { return r > 235 && g > 235 && b > 235; };
const Colour YELLOW = [](int r, int g, int b) { return r > 220 && g > 180 && b < 120; };
const Colour GREEN = [](int r, int g, int b) { return g > 180 && r < 110 && b < 150; };
const Colour RED = [](int r, int g, int b) { return r > 200 && g < 110 && b < 140; };
const Colour ORANGE = [](int r, int g, int b) { return r > 220 && g > 140 && g < 200 && b < 90; };
// The gift's skin (purple, skin 3 of the catalogue).
const Colour PURPLE = [](int r, int g, int b) { return b > 150 && r > 90 && g + 25 < r; };

struct Box {
    const char* what;
    int x0, y0, x1, y1;  // pixels from the top left
    Colour colour;
    int atLeast;  // pixels of that colour
};

class WindowPictureTest : public testsupport::OffscreenPictureTest<540, 960> {
  protected:
    // The picture of a named state, reached in a fresh run on a fresh save.
    Pixels Take(const std::string& name) {
        std::string folder =
            (std::filesystem::temp_directory_path() / "catchback-window-picture-XXXXXX").string();
        EXPECT_NE(mkdtemp(folder.data()), nullptr);
        engine::Application::SetPersistentDataPath(folder);
        Pixels px;
        {
            engine::Engine engine;
            engine.GetSystem<engine::AssetDatabase>().SetRoot(std::string(CATCHBACK_SOURCE_DIR) + "/assets");
            windowtest::WindowStates states(engine);
            EXPECT_TRUE(windowtest::ReachNamed(states, name)) << name;
            engine.Step(1.0f / 60.0f);
            px = ReadFrame();
        }
        engine::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        return px;
    }
    static int Count(const Pixels& px, const Box& b) {
        int n = 0;
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * 540 + x) * 4;
                n += b.colour(px[i], px[i + 1], px[i + 2]);
            }
        return n;
    }
};

TEST_F(WindowPictureTest, EveryWindowDrawsItsHeadlinePictureAndButton) {
    struct Shot {
        const char* state;
        std::vector<Box> boxes;
    } shots[] = {
        {"home",
         {{"TAP TO PLAY!", 60, 745, 480, 805, WHITE, 2500}, {"the title", 30, 180, 510, 270, YELLOW, 1500}}},
        {"result",
         {{"the COMPLETE! headline", 30, 175, 510, 255, YELLOW, 4000},
          {"the gift's skin picture", 170, 342, 370, 542, PURPLE, 1500},
          {"its percentage", 190, 548, 350, 598, WHITE, 400},
          {"the next-level button", 120, 800, 420, 880, GREEN, 12000}}},
        {"defeat",
         {{"the header", 20, 0, 520, 140, RED, 30000},
          {"the headline", 20, 440, 520, 520, WHITE, 3000},
          {"the retry button", 120, 770, 420, 850, ORANGE, 12000}}},
        {"skin-reward",
         {{"the turning skin drawn through its texture", 110, 270, 430, 590, PURPLE, 2500},
          {"the claim button", 140, 650, 400, 720, GREEN, 8000}}},
        {"settings", {{"the switch, on", 330, 420, 450, 470, GREEN, 1500}}},
        {"hold", {{"HOLD TO CATCH!", 40, 780, 500, 840, WHITE, 2500}}},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.state);
        const Pixels px = Take(shot.state);
        ASSERT_EQ(px.size(), 540u * 960u * 4u);
        for (const Box& b : shot.boxes)
            EXPECT_GE(Count(px, b), b.atLeast) << b.what;
    }
}

}  // namespace
