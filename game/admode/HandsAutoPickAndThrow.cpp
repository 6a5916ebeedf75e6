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
// The ball waiting on the rack (a model, not a ball in play), the rack's child "Ball".
const char* const RACK = "BallRack";
const char* const RACK_BALL = "Ball";

// Every ball in play is named "Ball" too (the template's name), so the first object of that name
// may be an enemy's ball or the hand's own: only the one on the rack is taken.
engine::SceneObject* FindRackBall() {
    engine::SceneObject* rack = engine::SceneObject::Find(RACK);
    engine::Transform* ball = rack ? rack->GetTransform().Find(RACK_BALL) : nullptr;
    return ball ? &ball->GetSceneObject() : nullptr;
}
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
        // The rack's ball vanishes as the hand's own appears.
        if (PlayerHandAd* right = _rightHand.Get()) right->GenerateBall();
        if (engine::SceneObject* rackBall = FindRackBall()) engine::Destroy(*rackBall);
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
