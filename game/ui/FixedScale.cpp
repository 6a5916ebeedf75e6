#include "game/ui/FixedScale.h"

#include <cmath>

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/Transform.h"

namespace game {

namespace {
constexpr float TINY = 1e-6f;

float Corrected(float local, float world, float wanted) {
    return std::fabs(world) < TINY ? local : local / world * wanted;
}
}  // namespace

void FixedScale::Start() {
    defaultScale = GetTransform().LossyScale();
}

void FixedScale::Update() {
    engine::Transform& t = GetTransform();
    const engine::Vec3 local = t.LocalScale();
    const engine::Vec3 world = t.LossyScale();
    const engine::Vec3 next{Corrected(local.x, world.x, defaultScale.x),
                            Corrected(local.y, world.y, defaultScale.y),
                            Corrected(local.z, world.z, defaultScale.z)};
    // Written only when it is really off, so a settled scale does not count as a move every frame.
    if (engine::Vec3::Distance(next, local) > 1e-5f) t.SetLocalScale(next);
}

void FixedScale::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<FixedScale>("FixedScale").Field("defaultScale", &FixedScale::defaultScale);
}

CATCHBACK_REGISTER_TYPE(FixedScale);

}  // namespace game
