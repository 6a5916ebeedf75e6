/*
 * Turns event codes into text: game events through a table indexed by the code, input events
 * through a switch. Both functions answer "?" for a value outside their enumeration, and the views
 * they return refer to string literals, so they stay valid for the whole run.
 */
#include <array>

#include "game/core/GameEventType.h"
#include "game/core/InputEventType.h"

namespace game {

std::string_view GameEventTypeName(GameEventType type) {
    // Row n must name the code with value n: BallCaught is 16, so it is the seventeenth row. Too
    // many rows fail to compile, but a missing one shifts the later names and leaves an empty view
    // at the end.
    static constexpr std::array<std::string_view, GAME_EVENT_TYPE_COUNT> NAMES = {
        "LevelLoaded",
        "NavMeshBuilded",
        "PlayerSpawned",
        "LevelStart",
        "PlayerReachGoal",
        "GameClear",
        "ReflectTutorialNavShown",
        "HandSkinChanged",
        "BallSkinChanged",
        "PlayerCollidedBall",
        "PlayerDamaged",
        "PlayerDeath",
        "PlayerRevive",
        "TouchedPhaseStartTrigger",
        "PhaseStarted",
        "PhaseEnded",
        "BallCaught",
        "FeverBallCaught",
        "BallReflected",
        "BallWillThrow",
        "BallDidThrow",
        "EnemyWillThrowFeverBall",
        "EnemyThrowing",
        "EnemyKilled",
        "ChargeStarted",
        "ChargeCanceled",
        "ChargeCompleted",
        "OnHeadShot",
    };
    auto i = static_cast<std::int32_t>(type);
    // The range check comes before the indexing because a cast can put any 32-bit value in the
    // enum: 27 gives "OnHeadShot", while 28 and -1 give "?".
    return i >= 0 && i < GAME_EVENT_TYPE_COUNT ? NAMES[static_cast<std::size_t>(i)] : "?";
}

std::string_view InputEventTypeName(InputEventType type) {
    switch (type) {
        case InputEventType::BeginTouch:
            return "BeginTouch";
        case InputEventType::EndTouch:
            return "EndTouch";
    }
    // Reached only by a value cast from outside the enumeration, such as 2. With no default label,
    // compilers can warn when a new enumerator has no case.
    return "?";
}

}  // namespace game
