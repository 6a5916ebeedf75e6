/*
 * Caches the body on waking and pushes it along world up in each physics step while the switch is
 * on; without a body the step does nothing.
 */
#include "game/ball/LocalGravity.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"

namespace game {

void LocalGravity::Awake() {
    _rb = GetComponent<engine::Rigidbody>();
}

void LocalGravity::FixedUpdate() {
    if (!_useGravity) return;
    // A _gravity of -10 adds 10 units per second of downward speed each second.
    if (engine::Rigidbody* rb = _rb.Get())
        rb->AddForce(engine::Vec3::Up() * _gravity, engine::ForceMode::Acceleration);
}

void LocalGravity::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<LocalGravity>("LocalGravity").Field("_gravity", &LocalGravity::_gravity);
}

CATCHBACK_REGISTER_TYPE(LocalGravity);

}  // namespace game
