/*
 * Collects the model's rigid bodies once at wake-up and, on request, hands them to physics and
 * switches the animator off.
 */
#include "game/enemy/RagdollActivator.h"

#include "engine/anim/Animator.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"

namespace game {

void RagdollActivator::Awake() {
    _animator = GetComponent<engine::Animator>();
    for (engine::Rigidbody* body : GetComponentsInChildren<engine::Rigidbody>(true))
        _ragdollRigidbodies.emplace_back(body);
}

// Nothing here makes the bodies kinematic beforehand, so the model has to be set up that way.
// References to bodies that are gone are skipped.
void RagdollActivator::Apply() {
    for (auto& ref : _ragdollRigidbodies)
        if (engine::Rigidbody* body = ref.Get()) body->SetIsKinematic(false);
    if (engine::Animator* animator = _animator.Get()) animator->SetEnabled(false);
}

void RagdollActivator::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<RagdollActivator>("RagdollActivator");
}

CATCHBACK_REGISTER_TYPE(RagdollActivator);

}  // namespace game
