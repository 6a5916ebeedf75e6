/*
 * Registers the component with its one authored field, the value that Awake copies into the static
 * flag.
 */
#include "game/core/BuildSettings.h"

#include "engine/assets/TypeRegistry.h"

namespace game {

void BuildSettings::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<BuildSettings>("BuildSettings")
        .Field("_facebookAdMode", &BuildSettings::_facebookAdMode);
}

CATCHBACK_REGISTER_TYPE(BuildSettings);

}  // namespace game
