/*
 * Passes a collider's enabling, disabling and shape edits on to the PhysicsWorld, which is looked
 * up at each enable.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Engine.h"

namespace engine {

void Collider::OnEnable() {
    _world = &Engine::Current().GetSystem<PhysicsWorld>();
    _world->AddCollider(*this);
}

void Collider::OnDisable() {
    if (_world) _world->RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool isTrigger) {
    if (_isTrigger == isTrigger) return;
    _isTrigger = isTrigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vec3& center) {
    _center = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // Without a world or a state there is nothing to update, so the edit is just stored.
    if (_world && _state) _world->ColliderChanged(*this);
}

}  // namespace engine
