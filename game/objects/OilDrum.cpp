/*
 * Runs an explosive barrel from lockable target to spent wreck. Awake makes it lockable and keeps
 * the blast volume off. OnHitBall turns that round: the model, the ball collider and the lock go,
 * and the blast volume comes on until a delayed call ends it. The drum's own trigger contacts are
 * handled apart from that volume, and the lock callbacks go straight to the lock display.
 */
#include "game/objects/OilDrum.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/ball/BombDamageArea.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/LayerNo.h"
#include "game/core/TagName.h"
#include "game/enemy/EnemyCore.h"
#include "game/player/LockOnTarget.h"

namespace game {

void OilDrum::Awake() {
    _lockDisplay.Attach(*this, _lockOnTarget.Get());
    // Unlike an enemy, a drum can be locked from the start of the level.
    if (LockOnTarget* target = _lockOnTarget.Get()) target->SetLockable(true);
    if (BombDamageArea* area = _damageArea.Get()) area->SetColliderEnabled(false);
}

void OilDrum::OnHitBall() {
    _exploded = true;
    if (_explosionEffect)
        engine::Instantiate(*_explosionEffect, GetTransform().Position(), engine::Quat::Identity());
    // Only the model is switched off, because this component still has to end the blast later.
    if (engine::SceneObject* model = _model.Get()) model->SetActive(false);
    if (engine::Collider* collider = _ballCollider.Get()) collider->SetEnabled(false);
    if (LockOnTarget* target = _lockOnTarget.Get()) target->SetLockable(false);
    if (BombDamageArea* area = _damageArea.Get()) area->SetColliderEnabled(true);
    ComponentExtensions::ExecWithDelay(*this, BLAST_SECONDS, [this] {
        // The area is fetched again when the delay ends, since it may have gone in the meantime.
        if (BombDamageArea* area = _damageArea.Get()) area->SetColliderEnabled(false);
    });
}

void OilDrum::OnTriggerEnter(engine::Collider& other) {
    engine::SceneObject& object = other.GetSceneObject();
    // Both layer and tag must match, so another kind of interactive object on that layer is passed
    // over here.
    if (object.Layer() == LayerNo::INTERACTIVE_OBJECT && object.CompareTag(TagName::WOOD_SCAFFOLD)) {
        if (IInteractiveObject* scaffold = object.GetComponentInParent<IInteractiveObject>(true))
            scaffold->OnHitBall();
    } else if (object.Layer() == LayerNo::ENEMY) {
        if (EnemyCore* enemy = object.GetComponentInParent<EnemyCore>(true))
            enemy->ApplyDamage(GetTransform(), DRUM_DAMAGE);
    }
}

void OilDrum::OnLocked() {
    _lockDisplay.Locked();
}

void OilDrum::OnUnlocked(bool instantly) {
    // Unlike the other two calls, this one also hands over the drum itself.
    _lockDisplay.Unlocked(*this, instantly);
}

void OilDrum::HideAimUI() {
    _lockDisplay.Hide();
}

void OilDrum::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<OilDrum>("OilDrum")
        .Field("_model", &OilDrum::_model)
        .Field("_ballCollider", &OilDrum::_ballCollider)
        .Field("_lockOnTarget", &OilDrum::_lockOnTarget)
        .Field("_damageArea", &OilDrum::_damageArea)
        .Field("_explosionEffect", &OilDrum::_explosionEffect);
}

CATCHBACK_REGISTER_TYPE(OilDrum);

}  // namespace game
