/*
 * Walks an enemy straight ahead after turning it to the player once, and kills it soon after it
 * enters the dead area. The routines handle the delays and switch _shouldMoveToPlayer, while
 * Update does the moving as long as that flag is set. A hit clears the flag and books a new start,
 * and death clears it too.
 */
#include "game/enemy/MeleeEnemy.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/InGameEvents.h"
#include "game/core/LayerNo.h"
#include "game/core/TagName.h"
#include "game/core/TransformExtensions.h"
#include "game/enemy/EnemyAnimation.h"
#include "game/enemy/EnemyCore.h"

namespace game {

void MeleeEnemy::Awake() {
    InGameEvents::Subscribe(this);
    _core = GetComponent<EnemyCore>();
    _animation = GetComponent<EnemyAnimation>();
}

void MeleeEnemy::OnDestroy() {
    InGameEvents::Dispose(this);
}

void MeleeEnemy::OnTriggerEvent(GameEventType eventType) {
    if (eventType == GameEventType::LevelLoaded)
        if (engine::SceneObject* player = engine::SceneObject::FindWithTag(TagName::PLAYER))
            _playerTransform = &player->GetTransform();
}

void MeleeEnemy::OnStartAction() {
    StartRoutine(StartWalking());
}

void MeleeEnemy::OnHitBall() {
    if (_animation) _animation->SetState(EnemyUpperBodyAnimState::KnockBack);
    StopWalking();
    // Each hit schedules its own restart; one that finds the enemy dead does nothing.
    ComponentExtensions::ExecWithDelay(*this, RESTART_DELAY, [this] {
        // The restart runs the whole of StartWalking, so the enemy waits _firstActionDelay on top
        // of RESTART_DELAY and then turns to where the player is by that time.
        if (_core && !_core->IsDead()) StartRoutine(StartWalking());
    });
}

void MeleeEnemy::OnDeath() {
    StopWalking();
}

void MeleeEnemy::StopWalking() {
    _shouldMoveToPlayer = false;
    if (_animation) _animation->SetState(EnemyAnimationState::Idle);
}

engine::Routine MeleeEnemy::StartWalking() {
    if (!_core || !_core->Attackable()) co_return;
    co_await engine::WaitForSeconds(_firstActionDelay);
    // Turning after the delay uses the player's latest position. If no player was found, the enemy
    // keeps its facing and still sets off.
    if (engine::Transform* player = _playerTransform.Get())
        TransformExtensions::LookYToTarget(GetTransform(), *player);
    _shouldMoveToPlayer = true;
}

void MeleeEnemy::Update() {
    if (!_shouldMoveToPlayer) return;
    if (_animation) _animation->SetState(EnemyAnimationState::Walking);
    // Straight on in the direction it faced when it set off; it does not steer.
    engine::Transform& t = GetTransform();
    // Frame time makes the speed units per second: at speed 2, a frame of 0.02 s moves it 0.04
    // units.
    t.SetPosition(t.Position() + t.Forward() * (_moveSpeed * engine::Time::DeltaTime()));
}

void MeleeEnemy::OnTriggerEnter(engine::Collider& other) {
    // The test is on the layer of the object entered, so triggers on other layers have no effect.
    if (other.GetSceneObject().Layer() == LayerNo::DEAD_AREA) StartRoutine(ReachedPlayer());
}

// The flag stays set during the wait, so the enemy walks on into the area before it stops and
// dies. The zero push adds no velocity to the falling body. Death acts once only, so an enemy
// killed during the wait does not die a second time.
engine::Routine MeleeEnemy::ReachedPlayer() {
    co_await engine::WaitForSeconds(WALK_ON_SECONDS);
    StopWalking();
    if (_core) _core->Death(engine::Vec3::Zero());
}

void MeleeEnemy::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<MeleeEnemy>("MeleeEnemy")
        .Field("_firstActionDelay", &MeleeEnemy::_firstActionDelay)
        .Field("_moveSpeed", &MeleeEnemy::_moveSpeed);
}

CATCHBACK_REGISTER_TYPE(MeleeEnemy);

}  // namespace game
