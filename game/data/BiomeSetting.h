#pragma once

#include <vector>

#include "engine/assets/Resource.h"
#include "game/data/Biome.h"
#include "game/data/BiomeInfo.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// The biome catalogue (settings asset "BiomeSetting").
class BiomeSetting : public engine::Resource {
  public:
    /// Levels between biome changes (authored, not read by the game).
    int BiomeChangeInterval() const { return _biomeChangeInterval; }
    /// Order of the biomes (authored, not read by the game).
    const std::vector<Biome>& BiomeOrder() const { return _biomeOrder; }
    /// The catalogue.
    const std::vector<BiomeInfo>& Biomes() const { return _biomes; }

    /// The first entry for `targetBiome`, else the first entry; throws std::out_of_range when
    /// the catalogue is empty.
    const BiomeInfo& GetInfo(Biome targetBiome) const;

    static void RegisterType(engine::TypeRegistry& registry);

  private:
    int _biomeChangeInterval = 0;
    std::vector<Biome> _biomeOrder;
    std::vector<BiomeInfo> _biomes;
};

}  // namespace game
