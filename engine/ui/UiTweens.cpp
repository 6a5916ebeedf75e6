/*
 * Each function pairs a getter with a setter on one component and hands them to the tween library
 * with the end value and duration. The lambdas hold the component by reference, so they must not
 * run after it is gone; passing it as the target ties the two together.
 */
#include "engine/ui/UiTweens.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Tween UiTweens::Fade(CanvasGroup& g, float alpha, float duration) {
    return Tweens::To(
        g, [&g] { return g.Alpha(); }, [&g](float a) { g.SetAlpha(a); }, alpha, duration);
}

Tween UiTweens::Fade(Graphic& g, float alpha, float duration) {
    // Works on the whole colour, unlike the group version, which reads and writes a bare float.
    return Tweens::Fade(
        g, [&g] { return g.Color(); }, [&g](Rgba c) { g.SetColor(c); }, alpha, duration);
}

Tween UiTweens::Color(Graphic& g, Rgba color, float duration) {
    return Tweens::To(
        g, [&g] { return g.Color(); }, [&g](Rgba c) { g.SetColor(c); }, color, duration);
}

Tween UiTweens::AnchorPos(RectTransform& r, Vec2 to, float duration) {
    // Writes both axes, so running it beside AnchorPosX or AnchorPosY on the same rectangle makes
    // two tweens set one value.
    return Tweens::To(
        r, [&r] { return r.AnchoredPosition(); }, [&r](Vec2 p) { r.SetAnchoredPosition(p); }, to, duration);
}

Tween UiTweens::AnchorPosX(RectTransform& r, float to, float duration) {
    return Tweens::To(
        r, [&r] { return r.AnchoredPosition().x; },
        [&r](float x) {
            // Reads y afresh at each step, so a tween of y can run alongside: if that one has
            // reached 40, this writes {x, 40}.
            r.SetAnchoredPosition({x, r.AnchoredPosition().y});
        },
        to, duration);
}

Tween UiTweens::AnchorPosY(RectTransform& r, float to, float duration) {
    return Tweens::To(
        r, [&r] { return r.AnchoredPosition().y; },
        [&r](float y) {
            r.SetAnchoredPosition({r.AnchoredPosition().x, y});
        },
        to, duration);
}

Tween UiTweens::AnchorPos3D(RectTransform& r, const Vec3& to, float duration) {
    return Tweens::To(
        r, [&r] { return r.AnchoredPosition3D(); }, [&r](Vec3 p) { r.SetAnchoredPosition3D(p); }, to,
        duration);
}

Tween UiTweens::SizeDelta(RectTransform& r, Vec2 to, float duration) {
    return Tweens::To(
        r, [&r] { return r.SizeDelta(); }, [&r](Vec2 s) { r.SetSizeDelta(s); }, to, duration);
}

Tween UiTweens::FillAmount(Image& i, float to, float duration) {
    return Tweens::To(
        i, [&i] { return i.FillAmount(); }, [&i](float f) { i.SetFillAmount(f); }, to, duration);
}

}  // namespace engine
