#pragma once

// Internal to engine/assets: copies of live objects (Instantiate of an object or component).

namespace engine {

class Component;
class Engine;
class SceneObject;
class Transform;
struct Quat;
struct Vec3;

/// Copies a live object with its children, components and registered fields inside one engine
/// batch; references into the original's tree point into the copy. Nothing of a failed copy stays.
class ObjectCloner {
  public:
    explicit ObjectCloner(Engine& engine) : _engine(engine) {}

    /// The copy (see Instantiate), or nullptr with the reason logged; `counterpart` is set to the
    /// copy of `find`.
    SceneObject* Clone(const SceneObject& original, const Vec3* position, const Quat* rotation,
                       Transform* parent, const Component* find = nullptr, Component** counterpart = nullptr);

  private:
    Engine& _engine;
};

}  // namespace engine
