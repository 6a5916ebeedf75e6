/*
 * Picks a biome's entry from the catalogue and registers the biome types, field by field, with the
 * type registry.
 */
#include "game/data/BiomeSetting.h"

#include <stdexcept>

#include "engine/assets/TypeRegistry.h"
#include "engine/render/MaterialAsset.h"

namespace game {

// The result refers into _biomes, so it is valid only as long as this setting and its list live.
const BiomeInfo& BiomeSetting::GetInfo(Biome targetBiome) const {
    for (const BiomeInfo& info : _biomes)
        if (info._biome == targetBiome) return info;
    // Checked before front(), which has no defined result on an empty vector; the loop above needs
    // no such check.
    if (_biomes.empty()) throw std::out_of_range("BiomeSetting: the biome catalogue is empty");
    return _biomes.front();
}

void BiomeSetting::RegisterType(engine::TypeRegistry& registry) {
    // The material type lives in the renderer; registering it here keeps it linked wherever the
    // biome catalogue is.
    engine::MaterialAsset::RegisterType(registry);
    registry.AddEnum<Biome>("Biome", {{"WhiteStripe", Biome::WhiteStripe}});
    // The fields are private, and taking their addresses here works because BiomeInfo names
    // BiomeSetting as a friend.
    registry.AddRecord<BiomeInfo>("BiomeInfo")
        .Field("_biome", &BiomeInfo::_biome)
        .Field("_groundSurfaceMat", &BiomeInfo::_groundSurfaceMat)
        .Field("_groundSideMat", &BiomeInfo::_groundSideMat)
        .Field("_groundBodyMat", &BiomeInfo::_groundBodyMat)
        .Field("_groundIslandMat", &BiomeInfo::_groundIslandMat)
        .Field("_waterColor", &BiomeInfo::_waterColor)
        .Field("_waterShallowColor", &BiomeInfo::_waterShallowColor)
        .Field("_fogColor", &BiomeInfo::_fogColor)
        .Field("_skyBoxMat", &BiomeInfo::_skyBoxMat);
    registry.AddResource<BiomeSetting>("BiomeSetting")
        .Field("_biomeChangeInterval", &BiomeSetting::_biomeChangeInterval)
        .Field("_biomeOrder", &BiomeSetting::_biomeOrder)
        .Field("_biomes", &BiomeSetting::_biomes);
}

CATCHBACK_REGISTER_TYPE(BiomeSetting);

}  // namespace game
