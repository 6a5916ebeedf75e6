#pragma once

#include "engine/tween/TweenSettings.h"

namespace engine {

/// Handle of one tween (or of a sequence seen as a tween). Made by the Tweens functions.
class Tween : public TweenSettings<Tween> {
  public:
    Tween() = default;

  private:
    friend class TweenSystem;
    friend class Sequence;
    using TweenSettings<Tween>::TweenSettings;
};

}  // namespace engine
