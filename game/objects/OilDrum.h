#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/ball/IInteractiveObject.h"
#include "game/enemy/ILockOnTarget.h"
#include "game/player/LockDisplay.h"

namespace engine {
class Collider;
class SceneObject;
class Template;
class TypeRegistry;
}  // namespace engine

namespace game {

class BombDamageArea;
class LockOnTarget;

/// An explosive barrel the player can lock on like an enemy. A ball sets it off: enemies inside
/// its own triggers die whatever their health, and its blast volume hurts enemies, sets off
/// other objects, knocks props away and breaks glass for a second.
class OilDrum : public engine::Behaviour, public IInteractiveObject, public ILockOnTarget {
  public:
    /// Damage to an enemy inside the drum's own triggers when it goes off.
    static constexpr int DRUM_DAMAGE = 99;
    static constexpr float BLAST_SECONDS = 1.0f;
    static constexpr float HIDE_AIM_DELAY = LockDisplay::HIDE_DELAY;

    void OnHitBall() override;
    void OnLocked() override;
    void OnUnlocked(bool instantly) override;
    void HideAimUI();
    bool HasExploded() const { return _exploded; }

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    engine::Ref<engine::SceneObject> _model;
    engine::Ref<engine::Collider> _ballCollider;
    engine::Ref<LockOnTarget> _lockOnTarget;
    engine::Ref<BombDamageArea> _damageArea;
    std::shared_ptr<const engine::Template> _explosionEffect;
    LockDisplay _lockDisplay;
    bool _exploded = false;
};

}  // namespace game
