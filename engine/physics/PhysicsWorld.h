#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Quat.h"
#include "engine/math/Ray.h"
#include "engine/math/Vec3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/runtime/Engine.h"

namespace engine {

class Rigidbody;
class Collider;
class Joint;
class PhysicsSettings;

/// The physics world of one engine: owns the simulation behind Rigidbody and the colliders,
/// and in every fixed step pushes moved transforms, steps once, writes dynamic bodies back and
/// then reports contacts and overlaps that began.
class PhysicsWorld final : public EngineSystem {
  public:
    /// Made by Engine::GetSystem<PhysicsWorld>(); takes gravity and the layer matrix from the
    /// resource "PhysicsSettings" when the asset folder has one (a faulty one is reported with its
    /// file and path and leaves every layer colliding).
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    /// One physics step: push moved transforms, simulate fixedDeltaTime once, write dynamic
    /// bodies back, then call OnCollisionEnter and OnTriggerEnter for contacts that began.
    void OnFixedStep(float fixedDeltaTime) override;

    /// World gravity.
    Vec3 Gravity() const { return _gravity; }
    void SetGravity(const Vec3& gravity);

    /// Layer collision matrix: whether colliders on layers a and b touch and overlap.
    void SetLayerCollision(int a, int b, bool collide);
    bool GetLayerCollision(int a, int b) const;
    /// Resets the matrix to "everything collides".
    void ResetLayerCollision();
    /// Replaces gravity and the whole layer matrix with the settings'.
    void ApplySettings(const PhysicsSettings& settings);

    /// Pairwise contact ignoring between two colliders.
    void IgnoreCollision(Collider& a, Collider& b, bool ignore);
    bool IsCollisionIgnored(const Collider& a, const Collider& b) const;

    /// See Physics::Raycast.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask);

    /// Pushes transforms moved by code and applies pending structural changes now (the step and
    /// raycasts do this by themselves).
    void SyncTransforms();

    /// Bodies and colliders currently in the simulation (for tests and tools).
    int BodyCount() const;
    int ColliderCount() const;
    /// Joints that hold their bodies together now (for tests and tools).
    int HoldingJointCount() const;

  private:
    friend class Rigidbody;
    friend class Collider;
    friend class Joint;
    struct Impl;

    void LoadAuthoredSettings();
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void BodySettingsChanged(Rigidbody& body);
    Vec3 BodyVelocity(const Rigidbody& body) const;
    void SetBodyVelocity(Rigidbody& body, const Vec3& v);
    Vec3 BodyAngularVelocity(const Rigidbody& body) const;
    void SetBodyAngularVelocity(Rigidbody& body, const Vec3& w);
    void ApplyImpulse(Rigidbody& body, const Vec3& impulse);
    void ApplyTorqueImpulse(Rigidbody& body, const Vec3& impulse);
    Vec3 BodyPosition(const Rigidbody& body) const;
    Quat BodyRotation(const Rigidbody& body) const;
    bool BodySleeping(const Rigidbody& body) const;
    void WakeBody(Rigidbody& body);

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider);

    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);
    void JointChanged(Joint& joint, bool frameChanged);
    bool JointHolding(const Joint& joint) const;

    Engine& _engine;
    Vec3 _gravity{0.0f, -9.81f, 0.0f};
    std::array<std::uint32_t, 32> _layerMatrix;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
