/*
 * Checks the constants for tags, layers, layer masks, scenes and sorting layers against
 * written-out values, against each other and against the authored JSON files. Scene numbers and
 * scene names are joined by position: a number must index its own name in SceneName::ALL. Layers
 * and masks are joined by a bit shift. ALL_TAGS is shared by the uniqueness test and the file
 * test, so both cover the same tags. The tests that read JSON need the source tree named by
 * CATCHBACK_SOURCE_DIR to be present at run time.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "game/core/LayerMaskNo.h"
#include "game/core/LayerNo.h"
#include "game/core/SceneName.h"
#include "game/core/SceneNo.h"
#include "game/core/SortingLayerName.h"
#include "game/core/TagName.h"

using namespace game;

namespace {

// Kept by hand, as C++ has no way here to walk the members of TagName. A tag added to TagName and
// TagsAndLayers.json must be added here too, or the set comparison with that file fails. The order
// is free, because both tests turn the array into a set.
const std::string_view ALL_TAGS[] = {
    TagName::UNTAGGED,
    TagName::RESPAWN,
    TagName::FINISH,
    TagName::EDITOR_ONLY,
    TagName::MAIN_CAMERA,
    TagName::PLAYER,
    TagName::GAME_CONTROLLER,
    TagName::PLAYER_SPAWN_POINT,
    TagName::GOAL_LINE,
    TagName::FIRE,
    TagName::MISSILE,
    TagName::ROUTE_CHECK_POINTS,
    TagName::GOAL_CHECK_POINT,
    TagName::PLAYER_CAMERA_POS,
    TagName::PLAYER_CAMERA_LOOK_TARGET,
    TagName::ENEMY,
    TagName::PLAYER_HANDS,
    TagName::RIGHT_HAND,
    TagName::LEFT_HAND,
    TagName::UICAMERA,
    TagName::LOCK_ON_TARGET,
    TagName::BALL,
    TagName::ENEMY_HEAD,
    TagName::PLAYER_BALL,
    TagName::OIL_DRUM,
    TagName::WOOD_SCAFFOLD,
    TagName::GLASS_WALL,
    TagName::BOMB_DAMAGE_AREA,
    TagName::PLAYER_HEALTH_BAR,
    TagName::XPPOINT_WINDOW,
    TagName::PLAYING_WINDOW,
};

// Each row holds a literal layer number beside the two constants, so renumbering a layer fails
// here even when its mask was changed to match. Numbers 3, 6 and 7 have no row.
TEST(ConstantTablesTest, EveryLayerMaskIsOneShiftedByItsLayer) {
    struct Row {
        const char* name;
        int layer;
        int mask;
        int expectedLayer;
    };
// Builds a row from one name, so a layer cannot be paired with another layer's mask by mistake.
// LAYER(WATER, 4) gives the text WATER, LayerNo::WATER, LayerMaskNo::WATER and 4.
#define LAYER(n, v) \
    { #n, LayerNo::n, LayerMaskNo::n, v }
    const Row rows[] = {
        LAYER(DEFAULT, 0),
        LAYER(TRANSPARENT_FX, 1),
        LAYER(IGNORE_RAYCAST, 2),
        LAYER(WATER, 4),
        LAYER(UI, 5),
        LAYER(PLAYER, 8),
        LAYER(GOAL_LINE, 9),
        LAYER(GROUND, 10),
        LAYER(ROUTE_CHECK_POINT, 11),
        LAYER(ENEMY, 12),
        LAYER(BALL, 13),
        LAYER(PLAYER_HAND, 14),
        LAYER(DEAD_AREA, 15),
        LAYER(CORPSE, 16),
        LAYER(PHASE_TRIGGER, 17),
        LAYER(ENEMY_RAGDOLL, 18),
        LAYER(LOCK_ON_TARGET, 19),
        LAYER(BARRICADE, 20),
        LAYER(RENDER_TEXTURE_TARGET, 21),
        LAYER(BALL_TOUCH_AREA, 22),
        LAYER(INTERACTIVE_OBJECT, 23),
        LAYER(GIMMICK_DAMAGE_AREA, 24),
        LAYER(MAGNETIC_AREA, 25),
        LAYER(SHIELD, 26),
    };
#undef LAYER
    std::set<int> seen;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.layer, r.expectedLayer);
        // A layer is a bit index and a mask is the bit itself: WATER is layer 4, so its mask must
        // be 1 << 4 = 16.
        EXPECT_EQ(r.mask, 1 << r.layer);
        // The second member of the insert result is false when the number was already in the set.
        EXPECT_TRUE(seen.insert(r.layer).second) << "two names for one layer";
    }
    // Literal values pin two masks without going through the shift: bit 26 is 67108864 and bit 19
    // is 524288.
    EXPECT_EQ(LayerMaskNo::SHIELD, 67108864);
    EXPECT_EQ(LayerMaskNo::LOCK_ON_TARGET, 524288);
}

TEST(ConstantTablesTest, SceneNumbersArePositionsInTheSceneList) {
    // These are assertions rather than expectations because the code below indexes the list up to
    // position 101; a shorter list must stop the test first.
    ASSERT_EQ(SceneName::ALL.size(), 102u);
    ASSERT_EQ(SceneNo::COUNT, 102);
    struct Row {
        std::string_view name;
        int number;
        std::string_view text;
        int expectedNumber;
    };
// Yields five values in the order that the loop's structured binding unpacks: member name, number,
// name constant, expected text, expected number.
#define SCENE(n, text, no) \
    { #n, SceneNo::n, SceneName::n, text, no }
    // The rows mark the edges of each run: bonus stages fill positions 10 to 14 and numbered
    // stages 15 to 101. Stage-9 at 23 followed by Stage-10 at 24 shows numeric order; a text sort
    // would put Stage-10 straight after Stage-1.
    const std::tuple<std::string_view, int, std::string_view, std::string_view, int> rows[] = {
        SCENE(LAUNCH, "Launch", 0),
        SCENE(MAIN, "Main", 1),
        SCENE(DEBUG_MENU, "DebugMenu", 2),
        SCENE(SELECT_LEVEL, "SelectLevel", 3),
        SCENE(STAGE_TEST_HEAVY_BALL, "Stage-Test-HeavyBall", 4),
        SCENE(STAGE_TEST_HEAD_SHOT, "Stage-Test-HeadShot", 5),
        SCENE(STAGE_TEST_INTERACTIVE_OBJECT, "Stage-Test-InteractiveObject", 6),
        SCENE(STAGE_TEST_BOMB_THROWING, "Stage-Test-BombThrowing", 7),
        SCENE(STAGE_TEST_MELEE_ENEMY, "Stage-Test-MeleeEnemy", 8),
        SCENE(STAGE_TEST_MELEE_ANIMAL, "Stage-Test-MeleeAnimal", 9),
        SCENE(STAGE_BONUS1, "Stage-Bonus1", 10),
        SCENE(STAGE_BONUS5, "Stage-Bonus5", 14),
        SCENE(STAGE1, "Stage-1", 15),
        SCENE(STAGE9, "Stage-9", 23),
        SCENE(STAGE10, "Stage-10", 24),
        SCENE(STAGE87, "Stage-87", 101),
    };
#undef SCENE
    for (const auto& [member, number, name, text, expected] : rows) {
        SCOPED_TRACE(member);
        EXPECT_EQ(name, text);
        EXPECT_EQ(number, expected);
        // Ties the two tables together: the number is used as an index and must find the constant
        // of the same member.
        EXPECT_EQ(SceneName::ALL[static_cast<std::size_t>(number)], name);
    }
    // The numbered rows, by their rule.
    for (int n = 1; n <= 87; ++n)
        EXPECT_EQ(SceneName::ALL[n + 14], "Stage-" + std::to_string(n));
    // The offset is the run's first position less one. Bonus stages start at 10, so k = 5 reads
    // position 14; numbered stages start at 15, so n = 87 in the loop above reads position 101,
    // the last one.
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(SceneName::ALL[k + 9], "Stage-Bonus" + std::to_string(k));
    // A set drops repeats, so equal sizes mean that no scene name occurs twice.
    std::set<std::string_view> unique(SceneName::ALL.begin(), SceneName::ALL.end());
    EXPECT_EQ(unique.size(), SceneName::ALL.size());
}

// Compares IsBonusLevel with a plain prefix check over the whole scene list, so both wrongly
// accepted and wrongly rejected names show up.
TEST(ConstantTablesTest, ExactlyTheFiveBonusStagesAreBonusLevels) {
    int bonus = 0;
    for (std::string_view name : SceneName::ALL) {
        bool expected = name.starts_with("Stage-Bonus");
        EXPECT_EQ(SceneName::IsBonusLevel(name), expected) << name;
        bonus += expected;
    }
    // The loop alone would also pass on a list without bonus stages, as both sides would be false
    // each time; the total rules that out.
    EXPECT_EQ(bonus, 5);
    EXPECT_FALSE(SceneName::IsBonusLevel("Stage-bonus3")) << "the word is matched case-sensitively";
}

TEST(ConstantTablesTest, TagsAndSortingLayersHaveTheirTexts) {
    EXPECT_EQ(std::set<std::string_view>(std::begin(ALL_TAGS), std::end(ALL_TAGS)).size(),
              std::size(ALL_TAGS));
    // The tags spelled out here include ones whose capitals do not follow from the constant's
    // name, such as UICamera and XPPointWindow.
    EXPECT_EQ(TagName::UNTAGGED, "Untagged");
    EXPECT_EQ(TagName::PLAYER_SPAWN_POINT, "PlayerSpawnPoint");
    EXPECT_EQ(TagName::ROUTE_CHECK_POINTS, "RouteCheckPoints");
    EXPECT_EQ(TagName::UICAMERA, "UICamera");
    EXPECT_EQ(TagName::XPPOINT_WINDOW, "XPPointWindow");
    EXPECT_EQ(SortingLayerName::DEFAULT, "Default");
}

}  // namespace

namespace {

// The engine's scene list is authored data; scene numbers in code are positions in it, so the
// two must agree entry for entry.
TEST(ConstantTablesTest, TheAuthoredSceneListMatchesTheSceneTable) {
    const std::filesystem::path file =
        std::filesystem::path(CATCHBACK_SOURCE_DIR) / "assets/resources/SceneList.json";
    ASSERT_TRUE(std::filesystem::exists(file)) << file << " is missing";
    // The null callback filters nothing, the first true makes malformed JSON throw, which fails
    // the test, and the second lets the file contain comments.
    nlohmann::json list = nlohmann::json::parse(std::ifstream(file), nullptr, true, true);
    // Indexing a non-const json object with a missing key would insert a null, so the key is
    // checked first to give a clear failure.
    ASSERT_TRUE(list.contains("_scenes"));
    std::vector<std::string> names = list["_scenes"].get<std::vector<std::string>>();
    // Equal lengths keep the index valid for both lists in the loop.
    ASSERT_EQ(names.size(), game::SceneName::ALL.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(names[i], game::SceneName::ALL[i]) << "scene number " << i;
}

}  // namespace

namespace {

// Scene and template files may only use the tags and layers the code's tables name.
TEST(ConstantTablesTest, TheAuthoredTagsAndLayersMatchTheTables) {
    const std::filesystem::path file =
        std::filesystem::path(CATCHBACK_SOURCE_DIR) / "assets/resources/TagsAndLayers.json";
    ASSERT_TRUE(std::filesystem::exists(file)) << file << " is missing";
    nlohmann::json data = nlohmann::json::parse(std::ifstream(file), nullptr, true, true);
    // Reading into a set makes the order of the file's entries irrelevant. A missing key makes
    // at() throw, which fails the test.
    std::set<std::string> tags = data.at("_tags").get<std::set<std::string>>();
    EXPECT_EQ(tags, std::set<std::string>(std::begin(ALL_TAGS), std::end(ALL_TAGS)));
    std::set<int> numbers;
    for (const auto& layer : data.at("_layers"))
        numbers.insert(layer.at("Number").get<int>());
    const std::set<int> expected = {LayerNo::DEFAULT,
                                    LayerNo::TRANSPARENT_FX,
                                    LayerNo::IGNORE_RAYCAST,
                                    LayerNo::WATER,
                                    LayerNo::UI,
                                    LayerNo::PLAYER,
                                    LayerNo::GOAL_LINE,
                                    LayerNo::GROUND,
                                    LayerNo::ROUTE_CHECK_POINT,
                                    LayerNo::ENEMY,
                                    LayerNo::BALL,
                                    LayerNo::PLAYER_HAND,
                                    LayerNo::DEAD_AREA,
                                    LayerNo::CORPSE,
                                    LayerNo::PHASE_TRIGGER,
                                    LayerNo::ENEMY_RAGDOLL,
                                    LayerNo::LOCK_ON_TARGET,
                                    LayerNo::BARRICADE,
                                    LayerNo::RENDER_TEXTURE_TARGET,
                                    LayerNo::BALL_TOUCH_AREA,
                                    LayerNo::INTERACTIVE_OBJECT,
                                    LayerNo::GIMMICK_DAMAGE_AREA,
                                    LayerNo::MAGNETIC_AREA,
                                    LayerNo::SHIELD};
    // Equality works in both directions: a layer present only in the file fails, and so does one
    // present only in the code.
    EXPECT_EQ(numbers, expected);
}

}  // namespace
