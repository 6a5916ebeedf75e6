/*
 * Registers the rank table as a resource, with RankInfo as the record type of its rows; RankInfo's
 * private fields are reachable here through its friend declaration.
 */
#include "game/data/RankSetting.h"

#include "engine/assets/TypeRegistry.h"

namespace game {

void RankSetting::RegisterType(engine::TypeRegistry& registry) {
    registry.AddRecord<RankInfo>("RankInfo")
        .Field("_rankValue", &RankInfo::_rankValue)
        .Field("_requiredXP", &RankInfo::_requiredXP);
    registry.AddResource<RankSetting>("RankSetting").Field("_rankTable", &RankSetting::_rankTable);
}

CATCHBACK_REGISTER_TYPE(RankSetting);

}  // namespace game
