#pragma once

#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"

namespace engine {

class TypeRegistry;

/// Sizes the canvas on its object for a reference resolution (a portrait phone, 1080 x 1920 by
/// default): the canvas is that many units wide or high, whichever the match factor picks
/// (0 = match the width, 1 = match the height, in between a blend on a logarithmic scale, so
/// that halving one side and doubling the other cancel out).
class CanvasScaler : public Behaviour {
  public:
    Vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vec2 r) { _referenceResolution = r; }
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float m) { _matchWidthOrHeight = m; }

    /// Screen pixels per canvas unit on a screen of that size.
    float ScaleFactorFor(float screenWidth, float screenHeight) const;

    static void RegisterType(TypeRegistry& registry);

  private:
    Vec2 _referenceResolution{1080.0f, 1920.0f};
    float _matchWidthOrHeight = 0.0f;
};

}  // namespace engine
