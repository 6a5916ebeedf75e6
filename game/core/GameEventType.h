#pragma once

#include <cstdint>
#include <string_view>

namespace game {

/// The game channel's event codes. The values are fixed: they are part of what the game's
/// components agree on, and some are reserved (no component triggers or handles them).
enum class GameEventType : std::int32_t {
    LevelLoaded = 0,
    NavMeshBuilded = 1,
    PlayerSpawned = 2,
    LevelStart = 3,
    PlayerReachGoal = 4,
    GameClear = 5,
    ReflectTutorialNavShown = 6,
    HandSkinChanged = 7,
    BallSkinChanged = 8,
    PlayerCollidedBall = 9,
    PlayerDamaged = 10,
    PlayerDeath = 11,
    PlayerRevive = 12,
    TouchedPhaseStartTrigger = 13,
    PhaseStarted = 14,
    PhaseEnded = 15,
    BallCaught = 16,
    FeverBallCaught = 17,
    BallReflected = 18,
    BallWillThrow = 19,
    BallDidThrow = 20,
    EnemyWillThrowFeverBall = 21,
    EnemyThrowing = 22,
    EnemyKilled = 23,
    ChargeStarted = 24,
    ChargeCanceled = 25,
    ChargeCompleted = 26,
    OnHeadShot = 27,
};

/// Number of game event codes.
inline constexpr int GAME_EVENT_TYPE_COUNT = 28;

/// The member's name ("LevelLoaded"), or "?" for a value outside the enumeration.
std::string_view GameEventTypeName(GameEventType type);

}  // namespace game
