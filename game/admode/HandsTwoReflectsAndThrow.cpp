/*
 * Gives the right hand a ball as soon as this component wakes, by calling the hand's own
 * GenerateBall, and does nothing when the hand reference is empty.
 */
#include "game/admode/HandsTwoReflectsAndThrow.h"

#include "engine/assets/TypeRegistry.h"
#include "game/player/PlayerHand.h"

namespace game {

void HandsTwoReflectsAndThrow::Awake() {
    if (PlayerHand* hand = _rightHand.Get()) hand->GenerateBall();
}

void HandsTwoReflectsAndThrow::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<HandsTwoReflectsAndThrow>("HandsTwoReflectsAndThrow")
        .Field("_rightHand", &HandsTwoReflectsAndThrow::_rightHand)
        .Required();
}

CATCHBACK_REGISTER_TYPE(HandsTwoReflectsAndThrow);

}  // namespace game
