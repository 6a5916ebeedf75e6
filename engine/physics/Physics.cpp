/*
 * Forwards static calls to the PhysicsWorld of whichever engine is current, looked up afresh on
 * each call; nothing is kept here, so a current engine has to exist whenever one of these is
 * called.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Engine.h"

namespace engine {

namespace {
PhysicsWorld& World() {
    return Engine::Current().GetSystem<PhysicsWorld>();
}
}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask) {
    return World().Raycast(ray, hit, maxDistance, layerMask);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask) {
    // The world normalises the direction before it traces, so the length given here does not scale
    // maxDistance: (0, 0, 5) and (0, 0, 1) reach equally far.
    return World().Raycast(Ray(origin, direction), hit, maxDistance, layerMask);
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    World().IgnoreCollision(a, b, ignore);
}
bool Physics::IsCollisionIgnored(const Collider& a, const Collider& b) {
    return World().IsCollisionIgnored(a, b);
}
void Physics::SetLayerCollision(int a, int b, bool collide) {
    World().SetLayerCollision(a, b, collide);
}
bool Physics::GetLayerCollision(int a, int b) {
    return World().GetLayerCollision(a, b);
}
Vec3 Physics::Gravity() {
    return World().Gravity();
}
void Physics::SetGravity(const Vec3& gravity) {
    World().SetGravity(gravity);
}

}  // namespace engine
