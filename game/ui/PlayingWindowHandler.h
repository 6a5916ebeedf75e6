#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// The heads-up display of a play.
class PlayingWindowHandler : public engine::Behaviour {
  public:
    /// Awards `value` round XP for something that happened at world position `eventPos`.
    void AddXP(int value, const engine::Vec3& eventPos);
    int TotalRoundXP() const { return _total; }

    static void RegisterType(engine::TypeRegistry& registry);

  private:
    int _total = 0;
};

}  // namespace game
