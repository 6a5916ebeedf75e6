#pragma once

#include <cstdint>

namespace game {

/// The body states enemy code asks for; each maps to a parameter of the enemy's controller.
enum class EnemyAnimationState : std::int32_t {
    Idle = 0,
    KnockBack = 1,
    Running = 2,
    Walking = 3,
    PickUpBall = 4,
    Throw = 5,
    Jumping = 6,
    Crouching = 7,
    Death = 8,
};

/// Upper-body reactions, played as controller states of that name.
enum class EnemyUpperBodyAnimState : std::int32_t { KnockBack = 0 };

}  // namespace game
