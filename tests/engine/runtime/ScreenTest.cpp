/*
 * Exercises the screen's size, orientation and safe area with no display attached. Orientation is
 * derived from the current size, and the safe area is clipped to that size, so a resize can change
 * both.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Screen.h"

using engine::Screen;
using engine::ScreenOrientation;

namespace {

class ScreenTest : public ::testing::Test {
  protected:
    // Screen state is static, so a size or safe area set by one test would otherwise leak into the
    // next.
    void TearDown() override { Screen::Reset(); }
};

TEST_F(ScreenTest, HeadlessIsAPortraitPhoneWhoseSafeAreaIsTheWholeScreen) {
    Screen::Reset();
    EXPECT_EQ(Screen::Width(), 540);
    EXPECT_EQ(Screen::Height(), 960);
    EXPECT_EQ(Screen::Orientation(), ScreenOrientation::Portrait);
    EXPECT_EQ(Screen::SafeArea(), (Screen::Area{0, 0, 540, 960}));
    EXPECT_EQ(Screen::Dpi(), 0.0f) << "no display, no density";
}

TEST_F(ScreenTest, OrientationFollowsTheAspect) {
    struct Case {
        int width, height;
        ScreenOrientation orientation;
    } cases[] = {
        {540, 960, ScreenOrientation::Portrait},
        {960, 540, ScreenOrientation::Landscape},
        {800, 800, ScreenOrientation::Landscape},
        {800, 801, ScreenOrientation::Portrait},
    };
    // Portrait needs a height strictly above the width: 800x801 qualifies, while the square
    // 800x800 counts as landscape.
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        EXPECT_EQ(Screen::Orientation(), c.orientation) << c.width << "x" << c.height;
    }
}

TEST_F(ScreenTest, ASetSafeAreaStaysInsideTheScreenAcrossResizes) {
    Screen::SetSafeArea({0, 40, 540, 880});  // a notch above, a bar below
    EXPECT_EQ(Screen::SafeArea(), (Screen::Area{0, 40, 540, 880}));
    Screen::SetSize(540, 600);
    // The area starts at 40, so a height of 600 leaves 560 of its 880.
    EXPECT_EQ(Screen::SafeArea(), (Screen::Area{0, 40, 540, 560}));
    Screen::SetSafeArea({-20, 700, 100, 100});
    // Horizontally -20 to 80 is cut to 0 to 80; vertically 700 is pulled back to 600, where no
    // height remains.
    EXPECT_EQ(Screen::SafeArea(), (Screen::Area{0, 600, 80, 0}))
        << "wholly below the top: empty, never negative";
    Screen::ClearSafeArea();
    EXPECT_EQ(Screen::SafeArea(), (Screen::Area{0, 0, 540, 600})) << "cleared, it is the whole screen again";
}

}  // namespace
