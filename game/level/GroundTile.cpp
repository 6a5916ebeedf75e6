/*
 * Gives every mesh renderer found under the object the same three WhiteStripe ground materials on
 * Awake. The order of the list decides the slots: surface first, then body, then side.
 */
#include "game/level/GroundTile.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/data/BiomeSetting.h"
#include "game/data/GameSetting.h"

namespace game {

void GroundTile::Awake() {
    GameSetting* settings = GameSetting::Instance();
    // Without settings the meshes keep the materials they already have.
    if (!settings) return;
    const BiomeInfo& info = settings->Biome().GetInfo(Biome::WhiteStripe);
    std::vector<std::shared_ptr<const engine::MaterialAsset>> slots{
        info.GroundSurfaceMat(), info.GroundBodyMat(), info.GroundSideMat()};
    for (engine::MeshRenderer* renderer : GetComponentsInChildren<engine::MeshRenderer>(true))
        renderer->SetMaterialAssets(slots);
}

void GroundTile::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<GroundTile>("GroundTile");
}

CATCHBACK_REGISTER_TYPE(GroundTile);

}  // namespace game
