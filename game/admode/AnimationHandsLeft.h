#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animator;
class TypeRegistry;
}  // namespace engine

namespace game {

/// A showcase aid on the left hand's model: the keys A, S, D, F, G, H, J, K switch its poses (see
/// HandPoseKeys). Content names it "animation_handsleft". Without a keyboard it does nothing.
class AnimationHandsLeft : public engine::Behaviour {
  public:
    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Start() override;
    void Update() override;

  private:
    engine::Ref<engine::Animator> _mao;
};

}  // namespace game
