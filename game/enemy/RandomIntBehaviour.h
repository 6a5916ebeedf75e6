#pragma once

#include <string>

#include "engine/anim/StateBehaviour.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// On a controller state: each time the state is entered, picks one of `_animCount` variants at
/// random by setting the integer parameter `_paramName` to 0 .. count - 1.
class RandomIntBehaviour : public engine::StateBehaviour {
  public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorState& state,
                      int layerIndex) override;

    static void RegisterType(engine::TypeRegistry& registry);

  private:
    int _animCount = 1;
    std::string _paramName;
};

}  // namespace game
