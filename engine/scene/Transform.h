#pragma once

#include <string_view>
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace engine {

/// Position, rotation and scale of a scene object, and its place in the hierarchy.
/// Local values are stored; world values are derived through the parents.
class Transform : public Component {
  public:
    Transform() = default;

    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vec3& p);
    Quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quat& q);
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(const Vec3& s);
    Vec3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(Quat::Euler(e)); }

    /// World position.
    Vec3 Position() const;
    void SetPosition(const Vec3& p);
    /// World rotation.
    Quat Rotation() const;
    void SetRotation(const Quat& q);
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vec3& e) { SetRotation(Quat::Euler(e)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);
    /// World scale as the product of the local scales up the hierarchy (exact without skew).
    Vec3 LossyScale() const;

    /// The object's +z, +x and +y axes in world space.
    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }
    /// Turns the object so that +z points along `forward` (world).
    void SetForward(const Vec3& forward) { SetRotation(Quat::LookRotation(forward, Vec3::Up())); }

    /// Local-to-world matrix.
    Mat4 LocalToWorldMatrix() const;
    Mat4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    /// A local point in world space.
    Vec3 TransformPoint(const Vec3& p) const;
    /// A world point in local space.
    Vec3 InverseTransformPoint(const Vec3& p) const;
    /// A local direction in world space (rotation only).
    Vec3 TransformDirection(const Vec3& d) const { return Rotation() * d; }
    /// A world direction in local space (rotation only).
    Vec3 InverseTransformDirection(const Vec3& d) const { return Rotation().Inverse() * d; }
    /// A local vector in world space (rotation and scale).
    Vec3 TransformVector(const Vec3& v) const { return LocalToWorldMatrix().MultiplyVector(v); }

    /// Moves by `delta`, in world space or (relativeToSelf) along the object's own axes.
    void Translate(const Vec3& delta, bool relativeToSelf = true);
    /// Rotates by Euler angles, about the object's own axes or (worldSpace) the world's.
    void Rotate(const Vec3& eulerDegrees, bool worldSpace = false);
    /// Turns +z towards a world point.
    void LookAt(const Vec3& worldPoint, const Vec3& worldUp = Vec3::Up());
    void LookAt(const Transform& target, const Vec3& worldUp = Vec3::Up()) {
        LookAt(target.Position(), worldUp);
    }

    /// The parent, or nullptr for a root.
    Transform* Parent() const { return _parent; }
    /// Re-parents (nullptr makes it a root of its scene). With keepWorld the world pose is
    /// kept, otherwise the local values are. Refused when parent is this or a descendant.
    void SetParent(Transform* parent, bool keepWorld = true);
    /// The topmost ancestor.
    Transform& Root();
    int ChildCount() const { return static_cast<int>(_children.size()); }
    /// The child at index (child order); nullptr when out of range.
    Transform* GetChild(int index) const;
    /// Index among the parent's children (or the scene's roots).
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// Whether this is `ancestor` or below it.
    bool IsChildOf(const Transform& ancestor) const;
    /// A descendant by name, or by path of names ("Arm/Hand"); nullptr when missing.
    Transform* Find(std::string_view path) const;
    const std::vector<Transform*>& Children() const { return _children; }

    /// Bumped on every local change; systems compare it to notice moves.
    std::uint64_t Version() const { return _version; }

  private:
    friend class SceneObject;
    friend class Engine;
    void Touch() { ++_version; }

    Vec3 _localPosition{};
    Quat _localRotation{};
    Vec3 _localScale{1, 1, 1};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    std::uint64_t _version = 0;
};

}  // namespace engine
