#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"
#include "game/player/IPlayerAbility.h"

namespace engine {
class Collider;
class ParticleEffect;
class TypeRegistry;
}  // namespace engine

namespace game {

class PlayerHand;

/// A magnet around the right hand: an enemy's ball that enters its area turns and flies straight
/// at the hand at 20 units/s, to be caught (or deflected when the hand is busy).
class MagneticAbility : public engine::Behaviour,
                        public IPlayerAbility,
                        public IEventSubscribable<GameEventType> {
  public:
    static constexpr float PULL_SPEED = 20.0f;

    bool Enabled() const override { return _enabled; }
    void SetEnabled(bool enabled) override { _enabled = enabled; }
    void OnTriggerEvent(GameEventType eventType) override;

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    engine::Ref<PlayerHand> _rightHand;
    engine::Ref<engine::Collider> _magneticArea;
    engine::Ref<engine::ParticleEffect> _magneticEffect;
    bool _enabled = false;
};

}  // namespace game
