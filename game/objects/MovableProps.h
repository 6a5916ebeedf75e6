#pragma once

#include <vector>

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
class Rigidbody;
class Transform;
class TypeRegistry;
struct Collision;
}  // namespace engine

namespace game {

/// Level furniture that a heavy ball or a blast knocks flying, up and along the world's forward
/// axis, with every part of it. A medium ball only bounces off.
class MovableProps : public engine::Behaviour {
  public:
    /// Knocks the prop and all its parts away from `bumper`.
    void Bump(engine::Transform& bumper);
    /// Pushes one body along `dir` at 15 to 25 units/s and spins it.
    static void AddHeavyForce(engine::Rigidbody& rb, const engine::Vec3& dir);

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    engine::Ref<engine::Collider> _collider;
    engine::Ref<engine::Rigidbody> _rb;
    std::vector<engine::Ref<engine::Rigidbody>> _childRigidbodies;
    std::vector<engine::Ref<engine::Collider>> _childColliders;
};

}  // namespace game
