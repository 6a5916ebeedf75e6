// The playing window as the program draws it over a level at the phone size: the level badge
// with its label from the stored progress, and the round XP pill.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "tests/support/Programs.h"
#include "tests/support/TempDataFolder.h"

namespace fs = std::filesystem;

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    // The colour at (x, y) in pixels from the top left, 0 to 255 each.
    void At(int x, int y, int& r, int& g, int& b) const {
        // Rows are stored from the bottom up.
        const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
        r = rgb[i], g = rgb[i + 1], b = rgb[i + 2];
    }
    // Pixels in the box that are dark (the badge's navy letters).
    int DarkIn(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                int r, g, b;
                At(x, y, r, g, b);
                n += r < 110 && g < 120 && b > 80;
            }
        return n;
    }
};

class HudPictureTest : public testsupport::TempDataFolder {
  protected:
    // The picture of frame 60 on a fresh save with `cleared` levels won; the command a person
    // runs for the same picture is this one with the save set the same way.
    Picture Take(int cleared) {
        const fs::path game = testsupport::ProgramInBuild("catchback");
        const std::string data = (_dir / ("data-" + std::to_string(cleared))).string();
        const std::string png = (_dir / ("hud-" + std::to_string(cleared) + ".png")).string();
        std::string output;
        EXPECT_EQ(
            testsupport::RunProgram(
                game, "save set ClearCountKey " + std::to_string(cleared) + " --data-dir '" + data + "'",
                output),
            0)
            << output;
        EXPECT_EQ(testsupport::RunProgram(
                      game, "--offscreen --screenshot '" + png + "' --at-frame 60 --data-dir '" + data + "'",
                      output),
                  0)
            << output;
        Picture p;
        std::string error;
        auto image = engine::Texture2D::Load(png, error);
        EXPECT_TRUE(image) << png << ": " << error;
        if (!image) return p;
        p.width = image->Width();
        p.height = image->Height();
        p.rgb = image->Pixels();
        return p;
    }
};

TEST_F(HudPictureTest, TheLevelBadgeAndRoundXPAreDrawnReadablyOverTheLevel) {
    const Picture first = Take(0), fifth = Take(4);
    ASSERT_EQ(first.width, 540);
    ASSERT_EQ(first.height, 960);
    int r, g, b;
    // The badge: a white pill across the top middle with navy letters on it.
    first.At(172, 66, r, g, b);
    EXPECT_GT(r + g + b, 3 * 235) << "badge background " << r << "," << g << "," << b;
    const int letters = first.DarkIn(170, 40, 370, 92);
    EXPECT_GT(letters, 600) << "the label is drawn large enough to read";
    // Its text comes from the stored progress: "LEVEL 5" differs from "LEVEL 1" in the number only.
    EXPECT_NE(fifth.DarkIn(300, 40, 370, 92), first.DarkIn(300, 40, 370, 92));
    EXPECT_NEAR(fifth.DarkIn(170, 40, 290, 92), first.DarkIn(170, 40, 290, 92), 30) << "the word stays";
    // The round XP: an orange pill below it with a white count.
    first.At(332, 132, r, g, b);
    EXPECT_GT(r, 220);
    EXPECT_GT(g, 150);
    EXPECT_LT(b, 100) << "pill " << r << "," << g << "," << b;
    int white = 0;
    for (int y = 115; y < 150; ++y)
        for (int x = 265; x < 305; ++x) {
            first.At(x, y, r, g, b);
            white += r > 240 && g > 240 && b > 240;
        }
    EXPECT_GT(white, 60) << "the count \"0\" is drawn";
    // Below the HUD the level shows: sky at the top of the play area, not a window.
    first.At(270, 300, r, g, b);
    EXPECT_GT(b, r) << "sky " << r << "," << g << "," << b;
}

}  // namespace
