#pragma once

#include <vector>

#include "engine/assets/Resource.h"
#include "game/data/RankInfo.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// The rank table (settings asset "RankSetting").
class RankSetting : public engine::Resource {
  public:
    /// Ranks in order.
    const std::vector<RankInfo>& RankTable() const { return _rankTable; }

    static void RegisterType(engine::TypeRegistry& registry);

  private:
    std::vector<RankInfo> _rankTable;
};

}  // namespace game
