#pragma once

// Component, record, enum and resource classes the asset tests author files against.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ComponentCall.h"
#include "engine/assets/Resource.h"
#include "engine/assets/Template.h"
#include "engine/math/Quat.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace engine {
class TypeRegistry;
}

namespace assettest {

/// Every hook of the test components lands here as "<object>.<Class>.<Hook>".
std::vector<std::string>& Journal();

enum class Kind { Immovable = 0, Patrolling = 3, Jumping = 7 };

struct IMarker {
    virtual ~IMarker() = default;
    virtual int Mark() const = 0;
};

struct Waypoint {
    std::string Label;
    engine::Vec3 Position;
    float Wait = 0.0f;
};

class Tuning : public engine::Resource {
  public:
    float _throwPower = 0.0f;
    std::vector<int> _priorities;
    static void RegisterType(engine::TypeRegistry& registry);
};

class OtherTuning : public engine::Resource {
  public:
    int _unused = 0;
    static void RegisterType(engine::TypeRegistry& registry);
};

/// A component with one field of every supported type.
class Sampler : public engine::Behaviour, public IMarker {
  public:
    int Mark() const override { return 7; }
    static void RegisterType(engine::TypeRegistry& registry);

    bool _flag = false;
    int _count = 0;
    float _speed = 0.0f;
    std::string _label;
    engine::Vec2 _offset;
    engine::Vec3 _direction;
    engine::Quat _turn;
    engine::Rgba _tint;
    engine::Rgba _hexTint;
    Kind _kind = Kind::Immovable;
    std::vector<int> _numbers;
    std::vector<Kind> _kinds;
    std::vector<engine::Vec3> _points;
    Waypoint _home;
    std::vector<Waypoint> _route;
    engine::Ref<engine::SceneObject> _target;
    engine::Ref<engine::Transform> _anchor;
    engine::Ref<Sampler> _partner;
    engine::Ref<IMarker> _marker;
    std::vector<engine::Ref<engine::SceneObject>> _group;
    std::shared_ptr<const engine::Template> _spawn;
    std::shared_ptr<const Tuning> _tuning;
    engine::ComponentCall _onClick;
    std::vector<engine::ComponentCall> _onToggle;
    int _health = 0;  // stored in tenths through SetHealth
    int Health() const { return _health / 10; }
    void SetHealth(int h) { _health = h * 10; }
};

/// Writes its hooks to the journal; holds a health value and a reference for template tests.
class Health : public engine::Behaviour {
  public:
    static void RegisterType(engine::TypeRegistry& registry);
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Heal() { _hp += 1; }
    void SetShielded(bool on) { _shielded = on; }

    int _hp = 1;
    bool _shielded = false;
    engine::Ref<engine::SceneObject> _head;

  private:
    void Note(const char* hook) { Journal().push_back(Name() + ".Health." + hook); }
};

/// Marks itself to survive scene loads when it is the first of its kind; later copies stay in
/// their scene so that tests can tell them apart.
class Survivor : public engine::Behaviour {
  public:
    static void RegisterType(engine::TypeRegistry& registry);
    void Awake() override;
    void OnDestroy() override;
    static engine::Ref<Survivor>& First();
    bool _keep = true;
};

}  // namespace assettest
