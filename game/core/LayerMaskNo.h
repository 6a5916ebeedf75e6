/*
 * Gives each named layer as a bit, so that several layers can be combined in one int with | and
 * tested with &. The values are computed from LayerNo, so renumbering a layer there changes its
 * mask here too.
 */
#pragma once

#include "game/core/LayerNo.h"

namespace game {

/// Single-bit layer masks: each is 1 shifted left by its LayerNo.
struct LayerMaskNo {
    // Layer 0 gives mask 1, not 0; a mask of 0 selects no layer.
    static constexpr int DEFAULT = 1 << LayerNo::DEFAULT;
    static constexpr int TRANSPARENT_FX = 1 << LayerNo::TRANSPARENT_FX;
    static constexpr int IGNORE_RAYCAST = 1 << LayerNo::IGNORE_RAYCAST;
    static constexpr int WATER = 1 << LayerNo::WATER;
    static constexpr int UI = 1 << LayerNo::UI;
    // Layer 8 gives 1 << 8 = 256. A mask and a layer number are both plain int, so the compiler
    // does not notice when one is passed for the other.
    static constexpr int PLAYER = 1 << LayerNo::PLAYER;
    static constexpr int GOAL_LINE = 1 << LayerNo::GOAL_LINE;
    static constexpr int GROUND = 1 << LayerNo::GROUND;
    static constexpr int ROUTE_CHECK_POINT = 1 << LayerNo::ROUTE_CHECK_POINT;
    static constexpr int ENEMY = 1 << LayerNo::ENEMY;
    // Combining works by bits: ENEMY | BALL is 4096 + 8192 = 12288.
    static constexpr int BALL = 1 << LayerNo::BALL;
    static constexpr int PLAYER_HAND = 1 << LayerNo::PLAYER_HAND;
    static constexpr int DEAD_AREA = 1 << LayerNo::DEAD_AREA;
    static constexpr int CORPSE = 1 << LayerNo::CORPSE;
    static constexpr int PHASE_TRIGGER = 1 << LayerNo::PHASE_TRIGGER;
    static constexpr int ENEMY_RAGDOLL = 1 << LayerNo::ENEMY_RAGDOLL;
    static constexpr int LOCK_ON_TARGET = 1 << LayerNo::LOCK_ON_TARGET;
    static constexpr int BARRICADE = 1 << LayerNo::BARRICADE;
    static constexpr int RENDER_TEXTURE_TARGET = 1 << LayerNo::RENDER_TEXTURE_TARGET;
    static constexpr int BALL_TOUCH_AREA = 1 << LayerNo::BALL_TOUCH_AREA;
    static constexpr int INTERACTIVE_OBJECT = 1 << LayerNo::INTERACTIVE_OBJECT;
    static constexpr int GIMMICK_DAMAGE_AREA = 1 << LayerNo::GIMMICK_DAMAGE_AREA;
    static constexpr int MAGNETIC_AREA = 1 << LayerNo::MAGNETIC_AREA;
    // The highest shift used is 26, giving 67108864, so every mask here is a positive 32-bit int.
    static constexpr int SHIELD = 1 << LayerNo::SHIELD;
};

}  // namespace game
