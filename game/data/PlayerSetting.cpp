/*
 * Registers PlayerSetting as a resource type and ties its four private floats to field names
 * spelled exactly like the members, so renaming a member leaves the registered name alone.
 */
#include "game/data/PlayerSetting.h"

#include "engine/assets/TypeRegistry.h"

namespace game {

void PlayerSetting::RegisterType(engine::TypeRegistry& registry) {
    registry.AddResource<PlayerSetting>("PlayerSetting")
        .Field("_throwPower", &PlayerSetting::_throwPower)
        .Field("_handDragSensitivity", &PlayerSetting::_handDragSensitivity)
        .Field("_powerChargeDuration", &PlayerSetting::_powerChargeDuration)
        .Field("_reticleDragSensitivity", &PlayerSetting::_reticleDragSensitivity);
}

CATCHBACK_REGISTER_TYPE(PlayerSetting);

}  // namespace game
