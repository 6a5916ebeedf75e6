#include "game/level/LevelManager.h"

#include "engine/assets/TypeRegistry.h"
#include "game/core/SceneName.h"
#include "game/data/Data.h"

namespace game {

void LevelManager::Awake() {
    SetIsBonusLevel(SceneName::IsBonusLevel(Data::GetCurrentLevel()));
    const int clears = Data::GetClearCount();
    SetIsTutorialLevel(clears == 0 || clears == 1 || clears == 4 || clears == 15);
    SetIsThrowTutorial(_isTutorialLevel && clears == 0);
    SetIsAimTutorial(_isTutorialLevel && clears == 1);
    SetIsReflectTutorial(_isTutorialLevel && (clears == 4 || clears == 15));
}

void LevelManager::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<LevelManager>("LevelManager");
}

CATCHBACK_REGISTER_TYPE(LevelManager);

}  // namespace game
