#include "game/enemy/EnemyAnimation.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"

namespace game {

void EnemyAnimation::Awake() {}

bool EnemyAnimation::Has(const char* name) const {
    return std::find(_parameterNames.begin(), _parameterNames.end(), name) != _parameterNames.end();
}

void EnemyAnimation::SetState(EnemyAnimationState) {}
void EnemyAnimation::SetState(EnemyUpperBodyAnimState) {}
void EnemyAnimation::SetEnable(bool) {}
void EnemyAnimation::SetSpeed(float) {}

void EnemyAnimation::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<EnemyAnimation>("EnemyAnimation");
}

CATCHBACK_REGISTER_TYPE(EnemyAnimation);

}  // namespace game
