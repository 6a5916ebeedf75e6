#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// A showcase aid for a camera (or anything): moves its object steadily by `axis` per second,
/// along the object's own axes. Content names it "ShowCase_Cam_Mov".
class ShowCaseCamMov : public engine::Behaviour {
  public:
    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Update() override;

  private:
    engine::Vec3 _axis{};
};

}  // namespace game
