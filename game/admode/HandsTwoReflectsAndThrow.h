#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class PlayerHand;

/// The two-reflects shot: the player's own right hand starts with a ball in it, so the first
/// enemy balls are sent back; the rest of the shot is played by a person.
class HandsTwoReflectsAndThrow : public engine::Behaviour {
  public:
    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;

  private:
    engine::Ref<PlayerHand> _rightHand;
};

}  // namespace game
