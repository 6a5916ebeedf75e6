/*
 * Gives each scene its position as a compile-time int, for code that addresses scenes by number.
 * The positions run from 0 to 101 without gaps and match the rows of SceneName::ALL. Neither
 * header includes the other, so the two lists have to be kept in step by hand.
 */
#pragma once

namespace game {

/// Positions of the scenes in the scene list (see SceneName). STAGE<n> is n + 14 and
/// STAGE_BONUS<k> is k + 9.
struct SceneNo {
    // Positions start at 0, so the last valid one is COUNT - 1.
    static constexpr int LAUNCH = 0;
    static constexpr int MAIN = 1;
    static constexpr int DEBUG_MENU = 2;
    static constexpr int SELECT_LEVEL = 3;
    // Inserting a scene anywhere before the end moves every later position up by one, and the
    // offsets 9 and 14 in the rule above change with it.
    static constexpr int STAGE_TEST_HEAVY_BALL = 4;
    static constexpr int STAGE_TEST_HEAD_SHOT = 5;
    static constexpr int STAGE_TEST_INTERACTIVE_OBJECT = 6;
    static constexpr int STAGE_TEST_BOMB_THROWING = 7;
    static constexpr int STAGE_TEST_MELEE_ENEMY = 8;
    static constexpr int STAGE_TEST_MELEE_ANIMAL = 9;
    // The bonus stages fill 10 to 14, so a position p in that range is bonus stage p - 9: 12 is
    // STAGE_BONUS3.
    static constexpr int STAGE_BONUS1 = 10;
    static constexpr int STAGE_BONUS2 = 11;
    static constexpr int STAGE_BONUS3 = 12;
    static constexpr int STAGE_BONUS4 = 13;
    static constexpr int STAGE_BONUS5 = 14;
    // Position 15 is 1 + 14. Going back, a position p from 15 to 101 is stage p - 14, so 40 is
    // stage 26. Lower positions must be excluded first: 14 would give stage 0 but is STAGE_BONUS5.
    static constexpr int STAGE1 = 15;
    static constexpr int STAGE2 = 16;
    static constexpr int STAGE3 = 17;
    static constexpr int STAGE4 = 18;
    static constexpr int STAGE5 = 19;
    static constexpr int STAGE6 = 20;
    static constexpr int STAGE7 = 21;
    static constexpr int STAGE8 = 22;
    static constexpr int STAGE9 = 23;
    static constexpr int STAGE10 = 24;
    static constexpr int STAGE11 = 25;
    static constexpr int STAGE12 = 26;
    static constexpr int STAGE13 = 27;
    static constexpr int STAGE14 = 28;
    static constexpr int STAGE15 = 29;
    static constexpr int STAGE16 = 30;
    static constexpr int STAGE17 = 31;
    static constexpr int STAGE18 = 32;
    static constexpr int STAGE19 = 33;
    static constexpr int STAGE20 = 34;
    static constexpr int STAGE21 = 35;
    static constexpr int STAGE22 = 36;
    static constexpr int STAGE23 = 37;
    static constexpr int STAGE24 = 38;
    static constexpr int STAGE25 = 39;
    static constexpr int STAGE26 = 40;
    static constexpr int STAGE27 = 41;
    static constexpr int STAGE28 = 42;
    static constexpr int STAGE29 = 43;
    static constexpr int STAGE30 = 44;
    static constexpr int STAGE31 = 45;
    static constexpr int STAGE32 = 46;
    static constexpr int STAGE33 = 47;
    static constexpr int STAGE34 = 48;
    static constexpr int STAGE35 = 49;
    static constexpr int STAGE36 = 50;
    static constexpr int STAGE37 = 51;
    static constexpr int STAGE38 = 52;
    static constexpr int STAGE39 = 53;
    static constexpr int STAGE40 = 54;
    static constexpr int STAGE41 = 55;
    static constexpr int STAGE42 = 56;
    static constexpr int STAGE43 = 57;
    static constexpr int STAGE44 = 58;
    static constexpr int STAGE45 = 59;
    static constexpr int STAGE46 = 60;
    static constexpr int STAGE47 = 61;
    static constexpr int STAGE48 = 62;
    static constexpr int STAGE49 = 63;
    // Stepping to the next stage is adding one to the position, here 64 to 65, as the numbered
    // stages are contiguous.
    static constexpr int STAGE50 = 64;
    static constexpr int STAGE51 = 65;
    static constexpr int STAGE52 = 66;
    static constexpr int STAGE53 = 67;
    static constexpr int STAGE54 = 68;
    static constexpr int STAGE55 = 69;
    static constexpr int STAGE56 = 70;
    static constexpr int STAGE57 = 71;
    static constexpr int STAGE58 = 72;
    static constexpr int STAGE59 = 73;
    static constexpr int STAGE60 = 74;
    static constexpr int STAGE61 = 75;
    static constexpr int STAGE62 = 76;
    static constexpr int STAGE63 = 77;
    static constexpr int STAGE64 = 78;
    static constexpr int STAGE65 = 79;
    static constexpr int STAGE66 = 80;
    static constexpr int STAGE67 = 81;
    static constexpr int STAGE68 = 82;
    static constexpr int STAGE69 = 83;
    static constexpr int STAGE70 = 84;
    static constexpr int STAGE71 = 85;
    static constexpr int STAGE72 = 86;
    static constexpr int STAGE73 = 87;
    static constexpr int STAGE74 = 88;
    static constexpr int STAGE75 = 89;
    static constexpr int STAGE76 = 90;
    static constexpr int STAGE77 = 91;
    static constexpr int STAGE78 = 92;
    static constexpr int STAGE79 = 93;
    static constexpr int STAGE80 = 94;
    static constexpr int STAGE81 = 95;
    static constexpr int STAGE82 = 96;
    static constexpr int STAGE83 = 97;
    static constexpr int STAGE84 = 98;
    static constexpr int STAGE85 = 99;
    static constexpr int STAGE86 = 100;
    // 87 + 14 = 101, the end of the list. One more is 102, which equals COUNT and is no scene, so
    // code that advances from here has to wrap or stop.
    static constexpr int STAGE87 = 101;

    /// Number of scenes in the list.
    static constexpr int COUNT = 102;
};

}  // namespace game
