#pragma once

#include <string>
#include <vector>

#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"

namespace engine {
class Camera;
class SceneObject;
class Transform;
}  // namespace engine

/// What the enemy arena pictures show.
enum class ArenaShot {
    /// Every kind standing in a small arena, seen from the player's eyes: the six figures in two
    /// rows and the placed cannon behind them.
    Lineup,
    /// A standing thrower winding up its throw and a figure falling as a ragdoll (killed by a
    /// ball FALL_SECONDS before ACTION_SECONDS).
    Action,
};

/// One enemy in the arena, and the colour its shirt (or the cannon's body) is made of.
struct ArenaFigure {
    std::string kind;
    engine::SceneObject* root = nullptr;
    /// The chest (the cannon's body): where the kind's colour shows.
    engine::Transform* chest = nullptr;
    engine::Rgba color;
};

/// The arena as built: the camera and the enemies.
struct EnemyArena {
    engine::Camera* camera = nullptr;
    std::vector<ArenaFigure> figures;
    /// The Action shot's thrower and falling figure.
    engine::SceneObject* thrower = nullptr;
    engine::SceneObject* faller = nullptr;
};

/// Seconds of play the Action shot is meant to be seen at: the thrower is at the top of its
/// wind-up, the faller in the air.
constexpr double ACTION_SECONDS = 1.5;
constexpr double FALL_SECONDS = 0.8;

/// Builds the arena in the current engine from the shipped templates (the engine's asset folder
/// must be the game's). The shot plays on by itself as frames are stepped.
EnemyArena BuildEnemyArena(ArenaShot shot);
