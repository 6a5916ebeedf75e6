/*
 * Opens a wall at the level start if enabled and, when an enemy's ball hits it, reflects the ball,
 * turns the collider off and closes the wall again. The opening isn't stored in the class: it
 * lives in the mesh's shared material, and both tweens read and write it through Opening and
 * SetOpening. The enabled flag is tested when LevelStart arrives, so it has to be set before then.
 */
#include "game/player/ShieldAbility.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Haptics.h"
#include "engine/tween/Tweens.h"
#include "game/ball/Ball.h"
#include "game/core/InGameEvents.h"
#include "game/core/LayerNo.h"

namespace game {

namespace {
constexpr float OPEN_SECONDS = 1.0f;
constexpr float CLOSE_SECONDS = 0.7f;
// The wall's colour is this translucent when fully open.
constexpr float OPEN_ALPHA = 0.45f;
}  // namespace

void ShieldAbility::Awake() {
    InGameEvents::Subscribe(this);
    // A shared material keeps the last opening written to it, so the wall is closed explicitly.
    SetOpening(0.0f);
}

void ShieldAbility::OnDestroy() {
    InGameEvents::Dispose(this);
}

float ShieldAbility::Opening() const {
    engine::MeshRenderer* mesh = _shieldMesh.Get();
    auto material = mesh ? mesh->SharedMaterial() : nullptr;
    return material ? material->GetFloat(OPENING) : 0.0f;
}

// Writes the opening and derives the wall's alpha from it: half open gives 0.45 * 0.5 = 0.225.
// Without a mesh or material it does nothing, and Opening then reads 0.
void ShieldAbility::SetOpening(float opening) {
    engine::MeshRenderer* mesh = _shieldMesh.Get();
    auto material = mesh ? mesh->SharedMaterial() : nullptr;
    if (!material) return;
    material->SetFloat(OPENING, opening);
    // The lit shader knows nothing of openings: the wall fades in and out with it.
    material->SetColor(material->Color().WithAlpha(OPEN_ALPHA * opening));
    material->SetTransparent(true);
}

void ShieldAbility::OnTriggerEvent(GameEventType eventType) {
    if (eventType == GameEventType::LevelStart && _enabled) ShowShield();
}

void ShieldAbility::ShowShield() {
    // The getter gives the tween its starting value, so the wall opens from wherever it stands.
    if (engine::MeshRenderer* mesh = _shieldMesh.Get())
        engine::Tweens::To(
            *mesh, [this] { return Opening(); }, [this](float v) { SetOpening(v); }, 1.0f, OPEN_SECONDS);
}

void ShieldAbility::OnCollisionEnter(const engine::Collision& collision) {
    engine::SceneObject* other = collision.object.Get();
    if (!other || other->Layer() != LayerNo::BALL) return;
    Ball* ball = other->GetComponentInParent<Ball>(true);
    // Balls that aren't an enemy's leave the wall whole.
    if (!ball || ball->Owner() != BallOwner::Enemy) return;
    DeflectBall(*ball);
    // Turned off at once, since the wall takes 0.7 s to close and would otherwise go on blocking
    // balls while it breaks.
    if (engine::Collider* collider = _collider.Get()) collider->SetEnabled(false);
    Shatter();
}

void ShieldAbility::DeflectBall(Ball& ball) {
    const engine::Vec3 v = ball.GetVelocity().Normalized();
    const engine::Vec3 n = GetTransform().Forward();
    // Mirrors v about the wall's plane, but only x is used; y becomes 0 and z becomes 1. With n =
    // (0, 0, 1) and v = (0.6, 0, -0.8) the dot product is -0.8 and r is (0.6, 0, 0.8), so the ball
    // is sent along (0.6, 0, 1).
    const engine::Vec3 r = v - n * (2.0f * engine::Vec3::Dot(n, v));
    ball.Reflect({r.x, 0.0f, 1.0f});
    engine::Haptics::Play(engine::HapticKind::MediumImpact);
}

void ShieldAbility::Shatter() {
    if (engine::ParticleEffect* effect = _shatteredEffect.Get()) effect->Play();
    if (engine::MeshRenderer* mesh = _shieldMesh.Get()) {
        // Stops an opening still in progress, which would otherwise work against the closing
        // tween.
        engine::Tweens::Kill(*mesh);
        engine::Tweens::To(
            *mesh, [this] { return Opening(); }, [this](float v) { SetOpening(v); }, 0.0f, CLOSE_SECONDS)
            .SetEase(engine::Ease::InSine);
    }
}

void ShieldAbility::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<ShieldAbility>("ShieldAbility")
        .Field("_collider", &ShieldAbility::_collider)
        .Field("_shieldMesh", &ShieldAbility::_shieldMesh)
        .Field("_shatteredEffect", &ShieldAbility::_shatteredEffect);
}

CATCHBACK_REGISTER_TYPE(ShieldAbility);

}  // namespace game
