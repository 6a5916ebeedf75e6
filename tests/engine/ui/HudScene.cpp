/*
 * Builds a sample HUD in code, with its elements under one root canvas. Box creates and places a
 * rect, then Panel or Label adds the graphic to that same object; text over a panel gets a child
 * rect stretched across it. The returned struct holds plain pointers to components that belong to
 * the scene objects, so it is of use only while those objects live.
 */
#include "tests/engine/ui/HudScene.h"

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// The position runs from the anchor to the pivot, with y upwards. At TopRight with pivot {1, 1},
// {-48, -64} puts the box's upper right corner 48 units left of the canvas corner and 64 below it.
RectTransform& Box(RectTransform& parent, const char* name, AnchorPreset anchors, Vec2 pivot, Vec2 position,
                   Vec2 size) {
    RectTransform& r = RectTransform::Create(name, &parent);
    r.SetAnchors(anchors);
    r.SetPivot(pivot);
    r.SetAnchoredPosition(position);
    r.SetSizeDelta(size);
    return r;
}

// A radius of half the height rounds the ends fully: 64 on a box 128 high, or a circle for 75 on
// 150 x 150.
Image& Panel(RectTransform& r, Rgba color, float radius, bool shadow) {
    Image& img = r.GetSceneObject().AddComponent<Image>();
    img.SetColor(color);
    img.SetCornerRadius(radius);
    if (shadow) {
        img.SetShadowColor({0.1f, 0.05f, 0.3f, 0.35f});
        img.SetShadowOffset({0, -10});
        img.SetShadowSoftness(18);
    }
    return img;
}

// Labels are no raycast targets, so a pointer over the text reaches the panel behind it. An
// outline of 0 leaves the outline settings untouched.
Text& Label(RectTransform& r, const std::string& text, float size, Rgba color, float outline) {
    Text& t = r.GetSceneObject().AddComponent<Text>();
    t.SetText(text);
    t.SetFontSize(size);
    t.SetColor(color);
    t.SetRaycastTarget(false);
    if (outline > 0) {
        t.SetOutlineWidth(outline);
        t.SetOutlineColor(HudScene::INK);
    }
    return t;
}

}  // namespace

HudScene BuildHudScene() {
    HudScene h;
    RectTransform& root = RectTransform::Create("HUD");
    root.GetSceneObject().AddComponent<CanvasScaler>();
    h.canvas = &root.GetSceneObject().AddComponent<Canvas>();

    RectTransform& badge = Box(root, "Level", AnchorPreset::TopLeft, {0, 1}, {48, -64}, {380, 128});
    h.levelBadge = &Panel(badge, HudScene::BADGE, 64, true);
    RectTransform& badgeText = RectTransform::Create("Label", &badge);
    badgeText.Stretch();
    h.levelText = &Label(badgeText, "LEVEL <b>12</b>", 70, HudScene::WHITE, 6);

    // On a canvas 1080 wide the pill's centre is at 540 + 150 = 690, so it spans 525 to 855,
    // between the badge ending at 428 and the gear starting at 904.
    RectTransform& pill = Box(root, "XP", AnchorPreset::Top, {0.5f, 1}, {150, -64}, {330, 128});
    h.xpPill = &Panel(pill, HudScene::PILL, 64, true);
    RectTransform& pillText = RectTransform::Create("Count", &pill);
    pillText.Stretch(24, 0, 24, 0);
    h.xpText = &Label(pillText, "<color=#ffe14d><icon=star></color> 1,250", 70, HudScene::WHITE, 6);

    RectTransform& gear = Box(root, "Settings", AnchorPreset::TopRight, {1, 1}, {-48, -64}, {128, 128});
    h.settingsButton = &Panel(gear, HudScene::WHITE, 64, true);
    RectTransform& gearIcon = RectTransform::Create("Icon", &gear);
    gearIcon.Stretch();
    Label(gearIcon, "<icon=settings>", 96, HudScene::PILL, 0);

    RectTransform& bar = Box(root, "XP Bar", AnchorPreset::Top, {0.5f, 1}, {0, -250}, {760, 56});
    h.barBack = &Panel(bar, {0.12f, 0.08f, 0.3f, 0.55f}, 28, false);
    h.barBack->SetBorderWidth(6);
    h.barBack->SetBorderColor(HudScene::WHITE);
    RectTransform& fill = RectTransform::Create("Fill", &bar);
    fill.Stretch(10, 10, 10, 10);
    // Insets of 10 leave 740 x 36 of the 760 x 56 bar, so 18 is again half the height.
    h.barFill = &Panel(fill, HudScene::FILL, 18, false);
    h.barFill->SetFillMethod(FillMethod::Horizontal);
    h.barFill->SetFillAmount(0.65f);

    RectTransform& timer = Box(root, "Timer", AnchorPreset::Right, {1, 0.5f}, {-60, 300}, {150, 150});
    h.timer = &Panel(timer, {1.0f, 0.84f, 0.25f, 1}, 75, false);
    h.timer->SetFillMethod(FillMethod::Radial360);
    h.timer->SetFillOrigin(2);
    // Seven tenths of the full turn, 252 degrees, are drawn.
    h.timer->SetFillAmount(0.7f);

    RectTransform& toast = Box(root, "Toast", AnchorPreset::Center, {0.5f, 0.5f}, {0, 120}, {600, 150});
    h.toast = &Panel(toast, HudScene::TOAST, 40, false);
    RectTransform& toastText = RectTransform::Create("Text", &toast);
    toastText.Stretch();
    h.toastText = &Label(toastText, "<color=#ffe14d>+500</color> XP", 80, HudScene::WHITE, 0);

    // This text has no panel, so it sits on the box itself, and its shadow is set here because
    // Label offers none.
    RectTransform& tap = Box(root, "Tap", AnchorPreset::Bottom, {0.5f, 0}, {0, 260}, {1000, 200});
    h.tapText = &Label(tap, "<icon=touch_app> TAP TO PLAY!", 110, HudScene::WHITE, 9);
    h.tapText->SetShadowColor({0.1f, 0.05f, 0.3f, 0.45f});
    h.tapText->SetShadowOffset({0, -10});
    h.tapText->SetShadowSoftness(6);
    return h;
}
