/*
 * Turns trigger contacts into blast reactions: the layer of the touched object picks the kind of
 * reaction, and a component lookup on that object or above it finds who carries it out. A failed
 * lookup or another layer means nothing happens. No record of past hits is kept, so two colliders
 * of one enemy entering give two ApplyDamage calls.
 */
#include "game/ball/BombDamageArea.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/ball/IInteractiveObject.h"
#include "game/core/LayerNo.h"
#include "game/enemy/EnemyCore.h"
#include "game/objects/GlassWall.h"
#include "game/objects/MovableProps.h"

namespace game {

void BombDamageArea::SetColliderEnabled(bool isEnabled) {
    // Does nothing when no collider is assigned.
    if (engine::Collider* collider = _triggerCollider.Get()) collider->SetEnabled(isEnabled);
}

void BombDamageArea::OnTriggerEnter(engine::Collider& other) {
    engine::SceneObject& object = other.GetSceneObject();
    switch (object.Layer()) {
        case LayerNo::ENEMY:
            if (EnemyCore* enemy = object.GetComponentInParent<EnemyCore>(true))
                enemy->ApplyDamage(GetTransform(), 1);
            break;
        case LayerNo::INTERACTIVE_OBJECT:
            if (IInteractiveObject* target = object.GetComponentInParent<IInteractiveObject>(true))
                target->OnHitBall();
            break;
        case LayerNo::BARRICADE:
            // A prop must sit on the touched object itself; glass is looked for on the direct
            // parent, and only when there is no prop.
            if (MovableProps* prop = object.GetComponent<MovableProps>()) {
                prop->Bump(GetTransform());
            } else if (engine::Transform* parent = object.GetTransform().Parent()) {
                if (GlassWall* wall = parent->GetSceneObject().GetComponent<GlassWall>()) wall->OnHitBall();
            }
            break;
        default:
            break;
    }
}

void BombDamageArea::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<BombDamageArea>("BombDamageArea")
        .Field("_triggerCollider", &BombDamageArea::_triggerCollider);
}

CATCHBACK_REGISTER_TYPE(BombDamageArea);

}  // namespace game
