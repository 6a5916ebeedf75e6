#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"
#include "game/player/IPlayerAbility.h"

namespace engine {
class Collider;
class MeshRenderer;
class ParticleEffect;
class TypeRegistry;
struct Collision;
}  // namespace engine

namespace game {

class Ball;

/// A wall of light in front of the player that opens at the level start and blocks exactly one
/// enemy ball, then shatters. Its opening is the "_WallOpening" float of the wall's material
/// (0 closed and invisible, 1 fully open).
class ShieldAbility : public engine::Behaviour,
                      public IPlayerAbility,
                      public IEventSubscribable<GameEventType> {
  public:
    static constexpr const char* OPENING = "_WallOpening";

    bool Enabled() const override { return _enabled; }
    void SetEnabled(bool enabled) override { _enabled = enabled; }
    void OnTriggerEvent(GameEventType eventType) override;

    /// Opens the wall over a second.
    void ShowShield();
    /// Sends an enemy's ball back level along the world's forward axis.
    void DeflectBall(Ball& ball);
    /// Breaks the wall: a burst, and the wall closes over 0.7 s.
    void Shatter();
    /// How open the wall is now.
    float Opening() const;

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void OnDestroy() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

  private:
    void SetOpening(float opening);

    engine::Ref<engine::Collider> _collider;
    engine::Ref<engine::MeshRenderer> _shieldMesh;
    engine::Ref<engine::ParticleEffect> _shatteredEffect;
    bool _enabled = false;
};

}  // namespace game
