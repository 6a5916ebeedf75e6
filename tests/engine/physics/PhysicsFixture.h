#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"

namespace physicstest {

/// One callback seen by a Probe.
struct Hit {
    std::string kind;      // "collision" or "trigger"
    std::string receiver;  // name of the object whose component got the call
    std::string other;     // name of the other collider's object
    engine::Vec3 normal{};
    int contacts = 0;
    float separation = 0.0f;
    engine::Vec3 relativeVelocity{};
};

/// Logs every contact and trigger callback it receives, and runs an optional action.
class Probe : public engine::Component {
  public:
    explicit Probe(std::vector<Hit>& log) : _log(log) {}
    std::function<void(const engine::Collision&)> onCollision;
    std::function<void(engine::Collider&)> onTrigger;

    void OnCollisionEnter(const engine::Collision& c) override {
        Hit h{"collision", Name(), c.object ? c.object->Name() : "?"};
        h.contacts = static_cast<int>(c.contacts.size());
        if (!c.contacts.empty()) {
            h.normal = c.contacts[0].normal;
            h.separation = c.contacts[0].separation;
        }
        h.relativeVelocity = c.relativeVelocity;
        _log.push_back(h);
        if (onCollision) onCollision(c);
    }
    void OnTriggerEnter(engine::Collider& other) override {
        _log.push_back({"trigger", Name(), other.GetSceneObject().Name()});
        if (onTrigger) onTrigger(other);
    }

  private:
    std::vector<Hit>& _log;
};

/// Steers its body at a point every fixed step the way homing balls do: a move of speed x step
/// straight at the target, through MovePosition.
class Homing : public engine::Component {
  public:
    engine::Vec3 target{};
    float speed = 0.0f;
    void FixedUpdate() override {
        auto* rb = GetComponent<engine::Rigidbody>();
        engine::Vec3 at = rb->Position();
        engine::Vec3 to = target - at;
        if (to.SqrMagnitude() < 1e-8f) return;
        rb->MovePosition(at + to.Normalized() * speed * engine::Time::FixedDeltaTime());
    }
};

/// Runs exactly `n` fixed steps (frames of one fixed step each).
inline void Steps(engine::Engine& engine, int n) {
    std::uint64_t target = engine.FixedStepCount() + static_cast<std::uint64_t>(n);
    while (engine.FixedStepCount() < target)
        engine.Step(engine.FixedDeltaTime());
}

inline int Count(const std::vector<Hit>& log, const std::string& kind, const std::string& receiver,
                 const std::string& other) {
    int n = 0;
    for (auto& h : log)
        if (h.kind == kind && h.receiver == receiver && h.other == other) ++n;
    return n;
}

/// A 40 x 1 x 40 static box whose top face is at y = 0.
inline engine::SceneObject& MakeGround(const std::string& name = "Ground") {
    auto& o = engine::SceneObject::Create(name);
    o.GetTransform().SetPosition({0, -0.5f, 0});
    o.AddComponent<engine::BoxCollider>().SetSize({40, 1, 40});
    return o;
}

/// A sphere with a dynamic body.
inline engine::SceneObject& MakeBall(const std::string& name, const engine::Vec3& at, float radius = 0.5f,
                                     float mass = 1.0f) {
    auto& o = engine::SceneObject::Create(name);
    o.GetTransform().SetPosition(at);
    o.AddComponent<engine::SphereCollider>().SetRadius(radius);
    o.AddComponent<engine::Rigidbody>().SetMass(mass);
    return o;
}

}  // namespace physicstest
