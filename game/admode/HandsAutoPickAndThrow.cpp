#include "game/admode/HandsAutoPickAndThrow.h"

#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/runtime/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/admode/PlayerHandAd.h"
#include "game/core/TagName.h"

namespace game {

namespace {
// The ball waiting on the rack (a model, not a ball in play).
const char* const RACK_BALL = "Ball";
}  // namespace

void HandsAutoPickAndThrow::Awake() {
    if (PlayerHandAd* hand = _rightHand.Get()) hand->GetTransform().SetLocalPosition(REST_POS);
}

void HandsAutoPickAndThrow::PickAndGrab() {
    PlayerHandAd* hand = _rightHand.Get();
    if (!hand) return;
    engine::Transform& t = hand->GetTransform();
    engine::Sequence reach = engine::Tweens::Sequence(t);
    reach.SetLink(*this);
    reach.Append(engine::Tweens::MoveLocal(t, REACH_POS, REACH_SECONDS).SetEase(engine::Ease::OutQuad));
    reach.AppendCallback([this] {
        // Looked up first: the hand's new ball is named after its template too.
        engine::SceneObject* rackBall = engine::SceneObject::Find(RACK_BALL);
        if (PlayerHandAd* right = _rightHand.Get()) right->GenerateBall();
        if (rackBall) engine::Destroy(*rackBall);
    });
    reach.Append(engine::Tweens::MoveLocal(t, REST_POS, REACH_SECONDS).SetEase(engine::Ease::OutQuad));
}

void HandsAutoPickAndThrow::ThrowToTarget(engine::Vec3 targetPos) {
    PlayerHandAd* hand = _rightHand.Get();
    if (hand && hand->HasBall() && !hand->IsThrowing())
        StartRoutine(hand->StartThrow(targetPos, THROW_POWER));
}

void HandsAutoPickAndThrow::ThrowRandom() {
    PlayerHandAd* hand = _rightHand.Get();
    if (!hand || !hand->HasBall() || hand->IsThrowing()) return;
    const std::vector<engine::SceneObject*> enemies = engine::SceneObject::FindObjectsWithTag(TagName::ENEMY);
    if (enemies.empty()) return;
    const int pick = engine::Random::Range(0, static_cast<int>(enemies.size()));
    StartRoutine(
        hand->StartThrow(enemies[static_cast<std::size_t>(pick)]->GetTransform().Position(), THROW_POWER));
}

void HandsAutoPickAndThrow::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<HandsAutoPickAndThrow>("HandsAutoPickAndThrow")
        .Field("_rightHand", &HandsAutoPickAndThrow::_rightHand)
        .Required()
        .Field("_leftHand", &HandsAutoPickAndThrow::_leftHand)
        .Method("ThrowRandom", &HandsAutoPickAndThrow::ThrowRandom);
}

CATCHBACK_REGISTER_TYPE(HandsAutoPickAndThrow);

}  // namespace game
