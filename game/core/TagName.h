/*
 * Collects the tag texts as compile-time constants, so that code refers to a name the compiler
 * checks instead of repeating literals. The text is what has to match the scenes: changing one
 * here without changing the scenes breaks the match, while renaming a constant affects code only.
 */
#pragma once

#include <string_view>

namespace game {

/// Tag texts that scenes and code agree on (the first seven are the engine's built-in tags).
struct TagName {
    static constexpr std::string_view UNTAGGED = "Untagged";
    static constexpr std::string_view RESPAWN = "Respawn";
    static constexpr std::string_view FINISH = "Finish";
    static constexpr std::string_view EDITOR_ONLY = "EditorOnly";
    static constexpr std::string_view MAIN_CAMERA = "MainCamera";
    // Compare whole texts: "Player" is also the beginning of "PlayerSpawnPoint", "PlayerHands",
    // "PlayerBall" and others.
    static constexpr std::string_view PLAYER = "Player";
    static constexpr std::string_view GAME_CONTROLLER = "GameController";
    static constexpr std::string_view PLAYER_SPAWN_POINT = "PlayerSpawnPoint";
    static constexpr std::string_view GOAL_LINE = "GoalLine";
    static constexpr std::string_view FIRE = "Fire";
    static constexpr std::string_view MISSILE = "Missile";
    static constexpr std::string_view ROUTE_CHECK_POINTS = "RouteCheckPoints";
    static constexpr std::string_view GOAL_CHECK_POINT = "GoalCheckPoint";
    static constexpr std::string_view PLAYER_CAMERA_POS = "PlayerCameraPos";
    static constexpr std::string_view PLAYER_CAMERA_LOOK_TARGET = "PlayerCameraLookTarget";
    // "EnemyHead" is a separate tag, so an equality test for "Enemy" does not match it.
    static constexpr std::string_view ENEMY = "Enemy";
    static constexpr std::string_view PLAYER_HANDS = "PlayerHands";
    static constexpr std::string_view RIGHT_HAND = "RightHand";
    static constexpr std::string_view LEFT_HAND = "LeftHand";
    static constexpr std::string_view UICAMERA = "UICamera";
    // A tag and a layer can share a name, as this one does with LayerNo::LOCK_ON_TARGET, but one
    // is text and the other a number, and setting one does not set the other.
    static constexpr std::string_view LOCK_ON_TARGET = "LockOnTarget";
    static constexpr std::string_view BALL = "Ball";
    static constexpr std::string_view ENEMY_HEAD = "EnemyHead";
    static constexpr std::string_view PLAYER_BALL = "PlayerBall";
    static constexpr std::string_view OIL_DRUM = "OilDrum";
    static constexpr std::string_view WOOD_SCAFFOLD = "WoodScaffold";
    static constexpr std::string_view GLASS_WALL = "GlassWall";
    static constexpr std::string_view BOMB_DAMAGE_AREA = "BombDamageArea";
    static constexpr std::string_view PLAYER_HEALTH_BAR = "PlayerHealthBar";
    static constexpr std::string_view XPPOINT_WINDOW = "XPPointWindow";
    static constexpr std::string_view PLAYING_WINDOW = "PlayingWindow";
};

}  // namespace game
