#pragma once

#include <memory>

#include "engine/math/Rgba.h"
#include "game/data/Biome.h"

namespace engine {
class MaterialAsset;
}

namespace game {

/// The look of the arena in one biome.
class BiomeInfo {
  public:
    using Material = std::shared_ptr<const engine::MaterialAsset>;

    /// Which biome this entry describes.
    game::Biome Biome() const { return _biome; }
    /// Ground tiles, first material slot.
    const Material& GroundSurfaceMat() const { return _groundSurfaceMat; }
    /// Ground tiles, third material slot.
    const Material& GroundSideMat() const { return _groundSideMat; }
    /// Ground tiles, second material slot.
    const Material& GroundBodyMat() const { return _groundBodyMat; }
    /// Island ground (authored, not read by the game).
    const Material& GroundIslandMat() const { return _groundIslandMat; }
    /// Water colour.
    engine::Rgba WaterColor() const { return _waterColor; }
    /// Shallow-water colour.
    engine::Rgba WaterShallowColor() const { return _waterShallowColor; }
    /// Scene fog colour.
    engine::Rgba FogColor() const { return _fogColor; }
    /// Sky material.
    const Material& SkyBoxMat() const { return _skyBoxMat; }

  private:
    friend class BiomeSetting;
    game::Biome _biome = game::Biome::WhiteStripe;
    Material _groundSurfaceMat;
    Material _groundSideMat;
    Material _groundBodyMat;
    Material _groundIslandMat;
    engine::Rgba _waterColor;
    engine::Rgba _waterShallowColor;
    engine::Rgba _fogColor;
    Material _skyBoxMat;
};

}  // namespace game
