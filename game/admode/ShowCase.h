#pragma once

#include "engine/scene/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// A showcase aid: shows the children of its object one after another, `speed` children a
/// second from its first frame, and then none.
class ShowCase : public engine::Behaviour {
  public:
    /// The child shown now, or -1 when none is (before the first frame, or after the last child).
    int ShownIndex() const { return _shown; }

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Start() override;
    void Update() override;

  private:
    void Show(int index);

    float _speed = 1.0f;
    int _childc = 0;
    double _startTime = 0.0;
    int _shown = -1;
};

}  // namespace game
