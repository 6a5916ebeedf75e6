/*
 * Checks the scene list and the tag and layer table in the source tree's assets folder against
 * numbers written out here. The fixture gives each test its own engine and points that engine's
 * asset database at the folder before the test body asks for a table. Names that must not be found
 * are tried as well, so a renumbered scene or a looser name match fails here.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneList.h"
#include "engine/assets/TagsAndLayers.h"
#include "engine/runtime/Engine.h"
#include "tests/support/LogCapture.h"

using namespace engine;

// The game's constant tables are written against these files; the numbers must not drift.
class ShippedAssets : public ::testing::Test {
  protected:
    void SetUp() override { db.SetRoot(std::string(CATCHBACK_SOURCE_DIR) + "/assets"); }
    Engine engine;
    // Bound to the engine above, so that member must stay declared first: members are initialised
    // in declaration order.
    AssetDatabase& db = engine.GetSystem<AssetDatabase>();
};

TEST_F(ShippedAssets, SceneNumbersFollowTheBuildOrder) {
    // Made before the list is asked for, so that errors logged by that call are counted.
    testsupport::LogCapture log;
    const SceneList& list = db.GetSceneList();
    EXPECT_EQ(log.ErrorCount(), 0);
    // The three runs below fill the list: 10 fixed names, 5 bonus stages and 87 numbered stages
    // make 102.
    ASSERT_EQ(list.Count(), 102);
    const char* fixed[] = {"Launch",
                           "Main",
                           "DebugMenu",
                           "SelectLevel",
                           "Stage-Test-HeavyBall",
                           "Stage-Test-HeadShot",
                           "Stage-Test-InteractiveObject",
                           "Stage-Test-BombThrowing",
                           "Stage-Test-MeleeEnemy",
                           "Stage-Test-MeleeAnimal"};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(list.BuildIndexOf(fixed[i]), i) << fixed[i];
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(list.BuildIndexOf("Stage-Bonus" + std::to_string(k)), k + 9);
    // Numbered stages follow the bonus stages, which end at 14: Stage-1 is 15 and Stage-87 is 101,
    // the last index.
    for (int n = 1; n <= 87; ++n)
        EXPECT_EQ(list.BuildIndexOf("Stage-" + std::to_string(n)), n + 14);
    // The name must match exactly, so a zero-padded number finds nothing; a failed lookup gives
    // -1.
    EXPECT_EQ(list.BuildIndexOf("Stage-01"), -1);
    EXPECT_EQ(list.BuildIndexOf("Stage-88"), -1);
}

TEST_F(ShippedAssets, LayerNamesCarryTheEngineLayerNumbers) {
    const TagsAndLayers& t = db.GetTagsAndLayers();
    struct Row {
        const char* name;
        int number;
    } rows[] = {{"Default", 0},
                {"TransparentFX", 1},
                {"IgnoreRaycast", 2},
                {"Water", 4},
                {"UI", 5},
                {"Player", 8},
                {"GoalLine", 9},
                {"Ground", 10},
                {"RouteCheckPoint", 11},
                {"Enemy", 12},
                {"Ball", 13},
                {"PlayerHand", 14},
                {"DeadArea", 15},
                {"Corpse", 16},
                {"PhaseTrigger", 17},
                {"EnemyRagdoll", 18},
                {"LockOnTarget", 19},
                {"Barricade", 20},
                {"RenderTextureTarget", 21},
                {"BallTouchArea", 22},
                {"InteractiveObject", 23},
                {"GimmickDamageArea", 24},
                {"MagneticArea", 25},
                {"Shield", 26}};
    // Only named layers count: numbers 0 to 26 less the unnamed 3, 6 and 7 leave 24.
    EXPECT_EQ(t.Layers().size(), std::size(rows));
    for (const Row& r : rows) {
        EXPECT_EQ(t.LayerFromName(r.name), r.number) << r.name;
        EXPECT_EQ(t.LayerName(r.number), r.name);
    }
    for (int unnamed : {3, 6, 7, 27, 31})
        EXPECT_EQ(t.LayerName(unnamed), "");
    EXPECT_EQ(t.Tags().size(), 31u);
    for (const char* tag :
         {"Untagged", "Player", "PlayerSpawnPoint", "RouteCheckPoints", "PlayingWindow", "UICamera"})
        EXPECT_TRUE(t.HasTag(tag)) << tag;
    // Tags are case-sensitive: "Player" was found just above.
    EXPECT_FALSE(t.HasTag("player"));
}
