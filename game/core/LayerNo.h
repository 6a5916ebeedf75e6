/*
 * Fixes the layer numbers that LayerMaskNo shifts into masks. Each number must be unique, or two
 * kinds of objects would share one mask bit, and must stay within 0 to 31 to fit a 32-bit mask.
 */
#pragma once

namespace game {

/// Physics layer numbers of the game's kinds of objects (0 to 31). Layers 3, 6, 7 and 27 to 31
/// have no name.
struct LayerNo {
    static constexpr int DEFAULT = 0;
    static constexpr int TRANSPARENT_FX = 1;
    static constexpr int IGNORE_RAYCAST = 2;
    static constexpr int WATER = 4;
    static constexpr int UI = 5;
    // From here to SHIELD the numbers run without a gap, 8 to 26.
    static constexpr int PLAYER = 8;
    static constexpr int GOAL_LINE = 9;
    static constexpr int GROUND = 10;
    static constexpr int ROUTE_CHECK_POINT = 11;
    static constexpr int ENEMY = 12;
    static constexpr int BALL = 13;
    static constexpr int PLAYER_HAND = 14;
    static constexpr int DEAD_AREA = 15;
    static constexpr int CORPSE = 16;
    static constexpr int PHASE_TRIGGER = 17;
    static constexpr int ENEMY_RAGDOLL = 18;
    static constexpr int LOCK_ON_TARGET = 19;
    static constexpr int BARRICADE = 20;
    static constexpr int RENDER_TEXTURE_TARGET = 21;
    static constexpr int BALL_TOUCH_AREA = 22;
    static constexpr int INTERACTIVE_OBJECT = 23;
    static constexpr int GIMMICK_DAMAGE_AREA = 24;
    static constexpr int MAGNETIC_AREA = 25;
    // The last number in use; 27 is the next free one, and a new layer also needs its row in
    // LayerMaskNo.
    static constexpr int SHIELD = 26;
};

}  // namespace game
