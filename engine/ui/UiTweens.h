#pragma once

#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

/// Tweens of UI values, each a one-line wrapper over Tweens::To with the component as its
/// target, so Tweens::Kill(component) and Rewind find them and they die with it.
class UiTweens {
  public:
    /// A canvas group's alpha (window fades).
    static Tween Fade(CanvasGroup& group, float alpha, float duration);
    /// A graphic's alpha only (text and images).
    static Tween Fade(Graphic& graphic, float alpha, float duration);
    /// A graphic's whole colour.
    static Tween Color(Graphic& graphic, Rgba color, float duration);
    /// The anchored position.
    static Tween AnchorPos(RectTransform& rect, Vec2 to, float duration);
    /// The anchored position's x or y alone.
    static Tween AnchorPosX(RectTransform& rect, float to, float duration);
    static Tween AnchorPosY(RectTransform& rect, float to, float duration);
    /// The anchored position with the local z.
    static Tween AnchorPos3D(RectTransform& rect, const Vec3& to, float duration);
    /// The size delta.
    static Tween SizeDelta(RectTransform& rect, Vec2 to, float duration);
    /// An image's fill amount.
    static Tween FillAmount(Image& image, float to, float duration);
};

}  // namespace engine
