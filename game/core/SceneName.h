/*
 * Holds each scene's name as a compile-time constant and gathers the same constants in one table,
 * so that a scene can be addressed by name or by position. The table has 102 rows: 4 general
 * scenes, 6 test stages, 5 bonus stages and 87 numbered stages. SceneNo holds the matching
 * positions, so a scene that is added, removed or moved has to change at the same place in both
 * headers. IsBonusLevel looks at the text alone and consults neither the table nor the positions.
 */
#pragma once

#include <array>
#include <string_view>

namespace game {

/// Scene names, in scene-list order (SceneNo holds the positions). The numbered rows follow one
/// rule: STAGE<n> is "Stage-<n>", STAGE_BONUS<k> is "Stage-Bonus<k>".
struct SceneName {
    // These first four take positions 0 to 3. They are the only names without the "Stage-" prefix,
    // so that prefix separates them from the test, bonus and numbered stages.
    static constexpr std::string_view LAUNCH = "Launch";
    static constexpr std::string_view MAIN = "Main";
    static constexpr std::string_view DEBUG_MENU = "DebugMenu";
    static constexpr std::string_view SELECT_LEVEL = "SelectLevel";
    // The test stages take positions 4 to 9. They share the "Stage-" prefix with the numbered
    // stages but have words where those have a number, so code that reads digits after the prefix
    // must expect to find none here.
    static constexpr std::string_view STAGE_TEST_HEAVY_BALL = "Stage-Test-HeavyBall";
    static constexpr std::string_view STAGE_TEST_HEAD_SHOT = "Stage-Test-HeadShot";
    static constexpr std::string_view STAGE_TEST_INTERACTIVE_OBJECT = "Stage-Test-InteractiveObject";
    static constexpr std::string_view STAGE_TEST_BOMB_THROWING = "Stage-Test-BombThrowing";
    static constexpr std::string_view STAGE_TEST_MELEE_ENEMY = "Stage-Test-MeleeEnemy";
    static constexpr std::string_view STAGE_TEST_MELEE_ANIMAL = "Stage-Test-MeleeAnimal";
    // The bonus stages take positions 10 to 14, between the test stages and the numbered ones.
    // Their number follows "Bonus" directly, with no second hyphen. The word "Bonus" is what
    // IsBonusLevel searches for, so a name that loses it is no longer treated as a bonus level.
    static constexpr std::string_view STAGE_BONUS1 = "Stage-Bonus1";
    static constexpr std::string_view STAGE_BONUS2 = "Stage-Bonus2";
    static constexpr std::string_view STAGE_BONUS3 = "Stage-Bonus3";
    static constexpr std::string_view STAGE_BONUS4 = "Stage-Bonus4";
    static constexpr std::string_view STAGE_BONUS5 = "Stage-Bonus5";
    // The number in the name is not the position: "Stage-1" is row 15 of ALL, because 15 other
    // scenes come before it. Compare whole names, not prefixes, since "Stage-1" is also the
    // beginning of "Stage-10" to "Stage-19".
    static constexpr std::string_view STAGE1 = "Stage-1";
    static constexpr std::string_view STAGE2 = "Stage-2";
    static constexpr std::string_view STAGE3 = "Stage-3";
    static constexpr std::string_view STAGE4 = "Stage-4";
    static constexpr std::string_view STAGE5 = "Stage-5";
    static constexpr std::string_view STAGE6 = "Stage-6";
    static constexpr std::string_view STAGE7 = "Stage-7";
    static constexpr std::string_view STAGE8 = "Stage-8";
    static constexpr std::string_view STAGE9 = "Stage-9";
    // Numbers are not padded with zeros, so sorting the names as text puts "Stage-10" before
    // "Stage-2". Take the order of the stages from ALL or SceneNo instead. A name built from a
    // number must leave out the padding too: "Stage-07" matches no constant.
    static constexpr std::string_view STAGE10 = "Stage-10";
    static constexpr std::string_view STAGE11 = "Stage-11";
    static constexpr std::string_view STAGE12 = "Stage-12";
    static constexpr std::string_view STAGE13 = "Stage-13";
    static constexpr std::string_view STAGE14 = "Stage-14";
    static constexpr std::string_view STAGE15 = "Stage-15";
    static constexpr std::string_view STAGE16 = "Stage-16";
    static constexpr std::string_view STAGE17 = "Stage-17";
    static constexpr std::string_view STAGE18 = "Stage-18";
    static constexpr std::string_view STAGE19 = "Stage-19";
    static constexpr std::string_view STAGE20 = "Stage-20";
    static constexpr std::string_view STAGE21 = "Stage-21";
    static constexpr std::string_view STAGE22 = "Stage-22";
    static constexpr std::string_view STAGE23 = "Stage-23";
    static constexpr std::string_view STAGE24 = "Stage-24";
    static constexpr std::string_view STAGE25 = "Stage-25";
    static constexpr std::string_view STAGE26 = "Stage-26";
    static constexpr std::string_view STAGE27 = "Stage-27";
    static constexpr std::string_view STAGE28 = "Stage-28";
    static constexpr std::string_view STAGE29 = "Stage-29";
    static constexpr std::string_view STAGE30 = "Stage-30";
    static constexpr std::string_view STAGE31 = "Stage-31";
    static constexpr std::string_view STAGE32 = "Stage-32";
    static constexpr std::string_view STAGE33 = "Stage-33";
    static constexpr std::string_view STAGE34 = "Stage-34";
    static constexpr std::string_view STAGE35 = "Stage-35";
    static constexpr std::string_view STAGE36 = "Stage-36";
    static constexpr std::string_view STAGE37 = "Stage-37";
    static constexpr std::string_view STAGE38 = "Stage-38";
    static constexpr std::string_view STAGE39 = "Stage-39";
    static constexpr std::string_view STAGE40 = "Stage-40";
    static constexpr std::string_view STAGE41 = "Stage-41";
    static constexpr std::string_view STAGE42 = "Stage-42";
    static constexpr std::string_view STAGE43 = "Stage-43";
    static constexpr std::string_view STAGE44 = "Stage-44";
    static constexpr std::string_view STAGE45 = "Stage-45";
    static constexpr std::string_view STAGE46 = "Stage-46";
    static constexpr std::string_view STAGE47 = "Stage-47";
    static constexpr std::string_view STAGE48 = "Stage-48";
    static constexpr std::string_view STAGE49 = "Stage-49";
    // A stage's name can be looked up from its number by adding 14: for stage 50, ALL[50 + 14] is
    // ALL[64], which is "Stage-50". This holds only for 1 to 87; 0 would give row 14,
    // "Stage-Bonus5", and 88 would give row 102, one past the end.
    static constexpr std::string_view STAGE50 = "Stage-50";
    static constexpr std::string_view STAGE51 = "Stage-51";
    static constexpr std::string_view STAGE52 = "Stage-52";
    static constexpr std::string_view STAGE53 = "Stage-53";
    static constexpr std::string_view STAGE54 = "Stage-54";
    static constexpr std::string_view STAGE55 = "Stage-55";
    static constexpr std::string_view STAGE56 = "Stage-56";
    static constexpr std::string_view STAGE57 = "Stage-57";
    static constexpr std::string_view STAGE58 = "Stage-58";
    static constexpr std::string_view STAGE59 = "Stage-59";
    static constexpr std::string_view STAGE60 = "Stage-60";
    static constexpr std::string_view STAGE61 = "Stage-61";
    static constexpr std::string_view STAGE62 = "Stage-62";
    static constexpr std::string_view STAGE63 = "Stage-63";
    static constexpr std::string_view STAGE64 = "Stage-64";
    static constexpr std::string_view STAGE65 = "Stage-65";
    static constexpr std::string_view STAGE66 = "Stage-66";
    static constexpr std::string_view STAGE67 = "Stage-67";
    static constexpr std::string_view STAGE68 = "Stage-68";
    static constexpr std::string_view STAGE69 = "Stage-69";
    static constexpr std::string_view STAGE70 = "Stage-70";
    static constexpr std::string_view STAGE71 = "Stage-71";
    static constexpr std::string_view STAGE72 = "Stage-72";
    static constexpr std::string_view STAGE73 = "Stage-73";
    static constexpr std::string_view STAGE74 = "Stage-74";
    static constexpr std::string_view STAGE75 = "Stage-75";
    static constexpr std::string_view STAGE76 = "Stage-76";
    static constexpr std::string_view STAGE77 = "Stage-77";
    static constexpr std::string_view STAGE78 = "Stage-78";
    static constexpr std::string_view STAGE79 = "Stage-79";
    static constexpr std::string_view STAGE80 = "Stage-80";
    static constexpr std::string_view STAGE81 = "Stage-81";
    static constexpr std::string_view STAGE82 = "Stage-82";
    static constexpr std::string_view STAGE83 = "Stage-83";
    static constexpr std::string_view STAGE84 = "Stage-84";
    static constexpr std::string_view STAGE85 = "Stage-85";
    static constexpr std::string_view STAGE86 = "Stage-86";
    // The last name, at row 101. The constants must stay above ALL, because the initializer of a
    // static member can only use members declared before it. A new stage needs a constant here, a
    // row at the end of ALL, a larger array size, and a new position and COUNT in SceneNo. If the
    // size grows without the row, the last entry becomes an empty view; if the row is added
    // without the size, the code does not compile.
    static constexpr std::string_view STAGE87 = "Stage-87";

    /// Every scene name, indexed by SceneNo.
    static constexpr std::array<std::string_view, 102> ALL = {
        LAUNCH,
        MAIN,
        DEBUG_MENU,
        SELECT_LEVEL,
        STAGE_TEST_HEAVY_BALL,
        STAGE_TEST_HEAD_SHOT,
        STAGE_TEST_INTERACTIVE_OBJECT,
        STAGE_TEST_BOMB_THROWING,
        STAGE_TEST_MELEE_ENEMY,
        STAGE_TEST_MELEE_ANIMAL,
        STAGE_BONUS1,
        STAGE_BONUS2,
        STAGE_BONUS3,
        STAGE_BONUS4,
        STAGE_BONUS5,
        STAGE1,
        STAGE2,
        STAGE3,
        STAGE4,
        STAGE5,
        STAGE6,
        STAGE7,
        STAGE8,
        STAGE9,
        STAGE10,
        STAGE11,
        STAGE12,
        STAGE13,
        STAGE14,
        STAGE15,
        STAGE16,
        STAGE17,
        STAGE18,
        STAGE19,
        STAGE20,
        STAGE21,
        STAGE22,
        STAGE23,
        STAGE24,
        STAGE25,
        STAGE26,
        STAGE27,
        STAGE28,
        STAGE29,
        STAGE30,
        STAGE31,
        STAGE32,
        STAGE33,
        STAGE34,
        STAGE35,
        STAGE36,
        STAGE37,
        STAGE38,
        STAGE39,
        STAGE40,
        STAGE41,
        STAGE42,
        STAGE43,
        STAGE44,
        STAGE45,
        STAGE46,
        STAGE47,
        STAGE48,
        STAGE49,
        STAGE50,
        STAGE51,
        STAGE52,
        STAGE53,
        STAGE54,
        STAGE55,
        STAGE56,
        STAGE57,
        STAGE58,
        STAGE59,
        STAGE60,
        STAGE61,
        STAGE62,
        STAGE63,
        STAGE64,
        STAGE65,
        STAGE66,
        STAGE67,
        STAGE68,
        STAGE69,
        STAGE70,
        STAGE71,
        STAGE72,
        STAGE73,
        STAGE74,
        STAGE75,
        STAGE76,
        STAGE77,
        STAGE78,
        STAGE79,
        STAGE80,
        STAGE81,
        STAGE82,
        STAGE83,
        STAGE84,
        STAGE85,
        STAGE86,
        STAGE87,
    };

    /// Whether `name` is a bonus level: its text contains "Bonus" (case-sensitive).
    static constexpr bool IsBonusLevel(std::string_view name) {
        // The search covers the whole text, so the position of the word does not matter:
        // "Stage-Bonus3" matches at offset 6. "Stage-3", "stage-bonus3" and an empty name give
        // npos and therefore false. The name need not be in ALL; any text containing the word
        // counts as a bonus level.
        return name.find("Bonus") != std::string_view::npos;
    }
};

}  // namespace game
