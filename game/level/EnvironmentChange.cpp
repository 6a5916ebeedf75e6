/*
 * Applies the look of the WhiteStripe biome once, on Awake: the water component takes its two
 * colours, while fog and skybox go to the global render settings. Without a GameSetting instance
 * nothing is changed.
 */
#include "game/level/EnvironmentChange.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Water.h"
#include "game/data/BiomeSetting.h"
#include "game/data/GameSetting.h"

namespace game {

void EnvironmentChange::Awake() {
    GameSetting* settings = GameSetting::Instance();
    if (!settings) return;
    const BiomeInfo& info = settings->Biome().GetInfo(Biome::WhiteStripe);
    // The water is optional; without it the fog and sky are still set.
    if (engine::Water* water = _water.Get()) {
        water->SetWaterColor(info.WaterColor());
        water->SetShallowColor(info.WaterShallowColor());
        water->ApplyProperties();
    }
    engine::RenderSettings::SetFogColor(info.FogColor());
    // A biome without a sky material leaves the current skybox in place.
    if (info.SkyBoxMat()) engine::RenderSettings::SetSkybox(info.SkyBoxMat()->Get());
}

void EnvironmentChange::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<EnvironmentChange>("EnvironmentChange").Field("_water", &EnvironmentChange::_water);
}

CATCHBACK_REGISTER_TYPE(EnvironmentChange);

}  // namespace game
