#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animator;
class TypeRegistry;
}  // namespace engine

namespace game {

/// A showcase aid on the right hand's model: the keys 1 to 8 switch its poses (see
/// HandPoseKeys). Content names it "animation_handsright". Without a keyboard it does nothing.
class AnimationHandsRight : public engine::Behaviour {
  public:
    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Start() override;
    void Update() override;

  private:
    engine::Ref<engine::Animator> _mao;
};

}  // namespace game
