#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// Keeps its object at the world scale it had before its first frame, whatever its parents do
/// (an icon that must not grow with a popping panel). An axis whose parents are scaled to 0 is
/// left alone until they grow again (there is nothing to divide by).
class FixedScale : public engine::Behaviour {
  public:
    /// The world scale kept.
    engine::Vec3 defaultScale{1.0f, 1.0f, 1.0f};

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
