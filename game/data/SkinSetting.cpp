/*
 * Registers the skin catalogue, its gift order and the progress step as one resource, with
 * SkinInfo as the record type of the catalogue rows; SkinInfo's friend declaration opens its
 * private field.
 */
#include "game/data/SkinSetting.h"

#include "engine/assets/TypeRegistry.h"

namespace game {

void SkinSetting::RegisterType(engine::TypeRegistry& registry) {
    registry.AddRecord<SkinInfo>("SkinInfo").Field("_squareImage", &SkinInfo::_squareImage);
    registry.AddResource<SkinSetting>("SkinSetting")
        .Field("_increaseProgressAmountWhenLevelClear", &SkinSetting::_increaseProgressAmountWhenLevelClear)
        .Field("_skins", &SkinSetting::_skins)
        .Field("_giftHandSkinPriority", &SkinSetting::_giftHandSkinPriority);
}

CATCHBACK_REGISTER_TYPE(SkinSetting);

}  // namespace game
