// UI tweens: each moves its value to the end and belongs to its component.
#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestSupport.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

using namespace engine;
using uitest::Near;

namespace {

TEST(UiTweensTest, EachTweenReachesItsValue) {
    uitest::ScreenSize screen(1080, 1920);
    Engine engine;
    Canvas& canvas = uitest::MakeCanvas();
    Image& image = uitest::MakePanel(canvas.Rect(), "Bar", {0, 0}, {100, 100});
    image.SetFillMethod(FillMethod::Horizontal);
    CanvasGroup& group = image.GetSceneObject().AddComponent<CanvasGroup>();
    RectTransform& rect = image.Rect();
    Text& label = RectTransform::Create("Label", &canvas.Rect()).GetSceneObject().AddComponent<Text>();
    label.SetColor({1, 0.5f, 0, 1});

    UiTweens::Fade(group, 0.0f, 0.2f);
    UiTweens::Fade(label, 0.25f, 0.2f);
    UiTweens::Color(image, Rgba::Red(), 0.2f);
    UiTweens::AnchorPos(rect, {100, -50}, 0.2f);
    UiTweens::SizeDelta(rect, {300, 40}, 0.2f);
    UiTweens::FillAmount(image, 0.3f, 0.2f);
    engine.RunFrames(6);
    // Half-way (OutQuad), every value is on its way.
    EXPECT_GT(group.Alpha(), 0.0f);
    EXPECT_LT(group.Alpha(), 1.0f);
    engine.RunFrames(10);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);
    EXPECT_EQ(label.Color(), Rgba(1, 0.5f, 0, 0.25f));  // only the alpha moved
    EXPECT_EQ(image.Color(), Rgba::Red());
    EXPECT_TRUE(Near(rect.AnchoredPosition(), {100, -50}));
    EXPECT_TRUE(Near(rect.SizeDelta(), {300, 40}));
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.3f);

    // The x and y helpers move one axis, the 3D one the local z too.
    UiTweens::AnchorPosY(rect, 20, 0.1f);
    engine.RunFrames(10);
    EXPECT_TRUE(Near(rect.AnchoredPosition(), {100, 20}));
    UiTweens::AnchorPosX(rect, -10, 0.1f);
    UiTweens::AnchorPos3D(rect, {-10, 20, 7}, 0.1f);
    engine.RunFrames(10);
    EXPECT_FLOAT_EQ(rect.AnchoredPosition3D().z, 7.0f);
}

TEST(UiTweensTest, TweensBelongToTheirComponent) {
    uitest::ScreenSize screen(1080, 1920);
    Engine engine;
    Canvas& canvas = uitest::MakeCanvas();
    Image& image = uitest::MakePanel(canvas.Rect(), "Panel", {0, 0}, {100, 100});
    CanvasGroup& group = image.GetSceneObject().AddComponent<CanvasGroup>();
    UiTweens::Fade(group, 0.0f, 1.0f);
    UiTweens::Fade(image, 0.0f, 1.0f);
    EXPECT_TRUE(Tweens::IsTweening(group));
    EXPECT_EQ(Tweens::Kill(group), 1);  // the image's fade is not the group's
    EXPECT_TRUE(Tweens::IsTweening(image));
    engine.RunFrames(3);
    EXPECT_FLOAT_EQ(group.Alpha(), 1.0f);

    // Destroying the component ends its tween without another call.
    DestroyImmediate(image);
    engine.RunFrames(2);
    EXPECT_EQ(Tweens::KillAll(), 0);
}

}  // namespace
