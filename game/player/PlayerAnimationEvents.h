#pragma once

#include "engine/scene/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// Where the player body's animation sends its events. Landing after a jump between phases
/// needs no answer yet; the receiver is there so the animation has somewhere to send it.
class PlayerAnimationEvents : public engine::Behaviour {
  public:
    /// The body has landed.
    void OnLanded() {}

    static void RegisterType(engine::TypeRegistry& registry);
};

}  // namespace game
