/*
 * Moves an enemy along a ring of trampolines, with tweens for the motion and a routine for the
 * order of things. AttackRoutine awaits each jump, while a callback inside the jump starts the
 * throw or the pose and moves _currentTrampoline on; the next jump reads that field to choose its
 * goal. Each round is a set of high jumps, a new ball and a set of low hops. A hit stops the
 * routine and books a fresh start.
 */
#include "game/enemy/JumpingEnemy.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/InGameEvents.h"
#include "game/enemy/EnemyAnimation.h"
#include "game/enemy/EnemyCore.h"
#include "game/enemy/EnemyThrow.h"

namespace game {

namespace {
constexpr float TAKE_OFF_WOBBLE = 0.08f;
constexpr float TAKE_OFF_WOBBLE_SECONDS = 0.5f;
constexpr float HOP_WOBBLE = 0.05f;
constexpr float HOP_WOBBLE_SECONDS = 0.2f;
}  // namespace

void JumpingEnemy::Awake() {
    _core = GetComponent<EnemyCore>();
    _thrower = GetComponent<EnemyThrow>();
    _animation = GetComponent<EnemyAnimation>();
    // Each round needs at least one high jump, since the throw hangs on the last one. With both
    // counts at 0 the endless loop in AttackRoutine would never wait and would freeze the game.
    _highJumpNum = std::max(1, _highJumpNum);
    _lowJumpNum = std::max(1, _lowJumpNum);
    // The enemy is taken to stand on the first trampoline, so its first jump goes to the second.
    if (!_usingTrampolines.empty()) _currentTrampoline = _usingTrampolines.front();
    InGameEvents::Subscribe(this);
}

void JumpingEnemy::OnDestroy() {
    InGameEvents::Dispose(this);
}

void JumpingEnemy::OnTriggerEvent(GameEventType eventType) {
    if (eventType == GameEventType::PlayerDeath) StopAttack();
}

void JumpingEnemy::OnStartAction() {
    if (!_core || !_core->Attackable() || _core->IsDead()) return;
    _attackRoutine = StartRoutine(AttackRoutine());
}

void JumpingEnemy::OnHitBall() {
    if (_animation) _animation->SetState(EnemyUpperBodyAnimState::KnockBack);
    // Comes first because it would also cancel the restart scheduled below.
    StopAttack();
    ComponentExtensions::ExecWithDelay(*this, RESTART_DELAY, [this] { OnStartAction(); });
}

void JumpingEnemy::OnDeath() {
    StopAttack();
}

void JumpingEnemy::StopAttack() {
    StopRoutine(_attackRoutine);
    // A throw begun in mid-jump is a routine of its own, which stopping _attackRoutine alone would
    // miss.
    StopAllRoutines();
    if (_animation) _animation->SetState(EnemyAnimationState::Idle);
}

engine::Transform* JumpingEnemy::GetNextTrampoline(const engine::Transform* current) const {
    if (_usingTrampolines.empty()) return nullptr;
    // The remainder closes the ring: with three entries, index 2 leads to (2 + 1) % 3 = 0, and a
    // single entry leads back to itself. The first match wins, so a trampoline listed twice always
    // continues from its earlier place.
    for (std::size_t i = 0; i < _usingTrampolines.size(); ++i)
        if (_usingTrampolines[i].Get() == current)
            return _usingTrampolines[(i + 1) % _usingTrampolines.size()].Get();
    return _usingTrampolines.front().Get();
}

void JumpingEnemy::Wobble(engine::Transform* trampoline, float strength, float seconds) {
    if (trampoline)
        engine::Tweens::PunchScale(*trampoline, engine::Vec3(strength, strength, strength), seconds, 10,
                                   1.0f);
}

engine::Routine JumpingEnemy::AttackRoutine() {
    if (!_thrower) co_return;
    // Made before the delay, so the enemy already holds the first round's ball while it waits.
    _thrower->GenerateBall();
    co_await engine::WaitForSeconds(_firstActionDelay);
    engine::Transform& self = GetTransform();
    for (;;) {
        for (int k = 0; k < _highJumpNum; ++k) {
            // Looked up for each jump, after the previous callback has moved the current one on.
            // With three trampolines and two high jumps, the first round goes to the second and
            // third, throwing on the way to the third, and the next round starts towards the
            // first.
            engine::Ref<engine::Transform> next(GetNextTrampoline(_currentTrampoline.Get()));
            if (!next) co_return;
            const bool last = k + 1 == _highJumpNum;
            engine::Sequence jump = engine::Tweens::Sequence(self);
            jump.Append(engine::Tweens::Jump(self, next->Position(), _highJumpPower, 1, HIGH_JUMP_SECONDS)
                            .SetEase(engine::Ease::Linear));
            // The values are captured by copy because the tween can outlive this routine and its
            // locals. The throw starts 0.2 s into the jump and winds up for at most 0.6 s, so the
            // ball leaves at about 0.8 s of the 1.3 s flight.
            jump.InsertCallback(ACTION_TIME, [this, next, last] {
                // The throw is started here, not waited for: the enemy throws in the air.
                if (last && _thrower && _thrower->HasBall())
                    StartRoutine(_thrower->ThrowBall());
                else if (_animation)
                    _animation->SetState(EnemyAnimationState::Jumping);
                // The wobble has to come before the assignment, so that it shakes the trampoline
                // being left and not the one ahead.
                Wobble(_currentTrampoline.Get(), TAKE_OFF_WOBBLE, TAKE_OFF_WOBBLE_SECONDS);
                _currentTrampoline = next;
            });
            co_await jump;
        }
        _thrower->GenerateBall();
        for (int hop = 0; hop < _lowJumpNum; ++hop) {
            engine::Sequence jump = engine::Tweens::Sequence(self);
            // The goal is the enemy's own position at the start of the hop, so it rises and lands
            // on the same spot.
            jump.Append(engine::Tweens::Jump(self, self.Position(), LOW_HOP_HEIGHT, 1, LOW_HOP_SECONDS)
                            .SetEase(engine::Ease::Linear));
            jump.InsertCallback(0.0f,
                                [this] { Wobble(_currentTrampoline.Get(), HOP_WOBBLE, HOP_WOBBLE_SECONDS); });
            co_await jump;
        }
    }
}

void JumpingEnemy::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<JumpingEnemy>("JumpingEnemy")
        .Field("_firstActionDelay", &JumpingEnemy::_firstActionDelay)
        .Field("_highJumpPower", &JumpingEnemy::_highJumpPower)
        .Field("_highJumpNum", &JumpingEnemy::_highJumpNum)
        .Field("_lowJumpNum", &JumpingEnemy::_lowJumpNum)
        .Field("_usingTrampolines", &JumpingEnemy::_usingTrampolines);
}

CATCHBACK_REGISTER_TYPE(JumpingEnemy);

}  // namespace game
