#pragma once

#include "engine/runtime/Screen.h"
#include "engine/scene/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// Fits its UI rectangle to the part of the screen no notch, rounded corner or system bar covers,
/// by anchoring it to the safe area's fractions of the screen. It fits on the first frame, again
/// whenever the orientation, the screen size or the safe area changes, and on every frame while
/// the device reports no definite orientation.
class SafeAreaPadding : public engine::Behaviour {
  public:
    /// Fits the rectangle to the safe area now.
    void Fit();

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Update() override;

  private:
    engine::ScreenOrientation postOrientation = engine::ScreenOrientation::Unknown;
    engine::Screen::Area _fittedArea{};
    int _fittedWidth = 0;
    int _fittedHeight = 0;
};

}  // namespace game
