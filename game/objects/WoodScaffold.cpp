/*
 * Collapses a wooden structure and lets its falling parts hurt enemies for a limited time. Awake
 * turns the damage areas off and gathers the part bodies. OnHitBall turns the areas on, removes
 * the supports and throws the parts, then schedules the freeze that ends both fall and damage. In
 * between, WoodScaffoldPart reports touches to PartsCollisionDetected.
 */
#include "game/objects/WoodScaffold.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Random.h"
#include "engine/scene/SceneObject.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/LayerNo.h"
#include "game/enemy/EnemyCore.h"

namespace game {

namespace {
constexpr float PUSH_MIN = 2.0f;
constexpr float PUSH_MAX = 5.0f;
constexpr float SPIN = 700.0f;
}  // namespace

void WoodScaffold::Awake() {
    SetDamageAreaEnabled(false);
    for (engine::Rigidbody* body : GetComponentsInChildren<engine::Rigidbody>(true))
        _partRigidbodies.emplace_back(body);
}

void WoodScaffold::SetDamageAreaEnabled(bool isEnabled) {
    // Empty references in the list are skipped, so a missing area does not stop the others from
    // switching.
    for (auto& ref : _damageAreas)
        if (engine::Collider* area = ref.Get()) area->SetEnabled(isEnabled);
}

void WoodScaffold::OnHitBall() {
    SetDamageAreaEnabled(true);
    for (auto& ref : _groundColliders)
        if (engine::SceneObject* support = ref.Get()) support->SetActive(false);
    for (auto& ref : _partRigidbodies) {
        engine::Rigidbody* body = ref.Get();
        if (!body) continue;
        // Parts must stop being kinematic first, or the push and spin below would have no effect.
        body->SetIsKinematic(false);
        engine::Vec3 p = engine::Random::InsideUnitSphere();
        // With y made positive, (0.5, -0.4, 0) at strength 5 becomes (2.5, 2, 0): parts scatter
        // sideways and up, not into the ground.
        body->AddForce(engine::Vec3(p.x, std::abs(p.y), p.z) * engine::Random::Range(PUSH_MIN, PUSH_MAX),
                       engine::ForceMode::VelocityChange);
        engine::Vec3 spin{engine::Random::Range(0.0f, 2.0f), engine::Random::Range(0.0f, 2.0f),
                          engine::Random::Range(0.0f, 2.0f)};
        body->AddTorque(spin.Normalized() * SPIN, engine::ForceMode::VelocityChange);
    }
    // Another hit pushes again and schedules another freeze.
    ComponentExtensions::ExecWithDelay(*this, FALL_SECONDS, [this] {
        // Damage ends together with the fall, so the frozen wreck no longer hurts enemies that
        // walk into it.
        SetDamageAreaEnabled(false);
        for (auto& ref : _partRigidbodies)
            if (engine::Rigidbody* body = ref.Get()) body->SetIsKinematic(true);
    });
}

void WoodScaffold::PartsCollisionDetected(engine::Collider& collider) {
    // Checked here as well as in the part, because this method is public and can be called with
    // any collider.
    if (collider.GetSceneObject().Layer() != LayerNo::ENEMY) return;
    if (EnemyCore* enemy = collider.GetSceneObject().GetComponentInParent<EnemyCore>(true))
        enemy->ApplyDamage(GetTransform(), 1);
}

void WoodScaffold::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<WoodScaffold>("WoodScaffold")
        .Field("_groundColliders", &WoodScaffold::_groundColliders)
        .Field("_damageAreas", &WoodScaffold::_damageAreas);
}

CATCHBACK_REGISTER_TYPE(WoodScaffold);

}  // namespace game
