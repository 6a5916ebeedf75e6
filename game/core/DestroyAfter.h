#pragma once

#include "engine/scene/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// Removes its object a fixed time (game time) after it was made: one-shot effects clean up
/// after themselves.
class DestroyAfter : public engine::Behaviour {
  public:
    float Seconds() const { return _seconds; }

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Start() override;

  private:
    float _seconds = 2.0f;
};

}  // namespace game
