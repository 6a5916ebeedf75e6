#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/enemy/EnemyAnimationState.h"

namespace engine {
class Animator;
class TypeRegistry;
}  // namespace engine

namespace game {

/// The single adapter between enemy logic and the enemy's animation controller: enemy code asks
/// for a body state or an upper-body reaction, and this turns it into the controller's bools,
/// triggers or a direct state switch. A parameter is written only if the controller declares
/// it, so kinds share this adapter but not their controllers.
class EnemyAnimation : public engine::Behaviour {
  public:
    /// Sets the body state: clears every bool it does not name, fires its trigger.
    void SetState(EnemyAnimationState animation);
    /// Plays an upper-body reaction (the "KnockBack" state) when the controller declares it.
    void SetState(EnemyUpperBodyAnimState animation);
    /// Enables or disables the controller (disabled, the enemy stands frozen).
    void SetEnable(bool isEnable);
    /// Playback speed (1 is normal).
    void SetSpeed(float speed);
    /// The parameter names the controller declares, in its order.
    const std::vector<std::string>& ParameterNames() const { return _parameterNames; }

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;

  private:
    bool Has(const char* name) const;

    engine::Ref<engine::Animator> _animator;
    std::vector<std::string> _parameterNames;
};

}  // namespace game
