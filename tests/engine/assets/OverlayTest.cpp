// A second content folder laid over the asset folder: its files win, what only it has is found,
// and the checker sees the two as the game does.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/AssetChecker.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneList.h"
#include "engine/assets/SceneManager.h"
#include "engine/runtime/AssetRoot.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "tests/engine/assets/AssetTestSupport.h"
#include "tests/engine/assets/TestTypes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempAssets.h"

using namespace engine;
using namespace assettest;

namespace {

class Overlay : public ::testing::Test {
  protected:
    void SetUp() override {
        Journal().clear();
        Survivor::First().Reset();
        // The overlay replaces the enemy template and adds a scene of its own, listed after the
        // folder's scenes.
        over.Write("templates/Enemy.template.json", R"({"name": "Enemy",
            "components": [{"type": "Health", "_hp": 7}],
            "children": [{"name": "Body", "children": [{"name": "Head", "components": [{"type": "Health"}]}]}]})");
        over.Write("resources/SceneListExtension.json", R"({"type": "SceneList", "_scenes": ["Extra"]})");
        over.Write("scenes/Extra.scene.json", R"({"objects": [{"template": "Enemy", "name": "Lone"}]})");
        db.SetRoot(DataDir());
    }
    void TearDown() override { Survivor::First().Reset(); }
    int HpOf(const char* name) {
        SceneObject* o = SceneObject::Find(name);
        return o ? o->GetComponent<Health>()->_hp : -1;
    }
    testsupport::TempAssets over;
    testsupport::LogCapture log;
    Engine engine;
    AssetDatabase& db = engine.GetSystem<AssetDatabase>();
};

TEST_F(Overlay, ItsFilesWinWhatOnlyItHasIsFoundAndTheRestComesFromTheFolder) {
    db.SetOverlay(over.Dir());
    ASSERT_NE(SceneManager::LoadScene("Level"), nullptr) << "a scene of the folder";
    EXPECT_EQ(HpOf("Enemy A"), 7) << "its instances are made from the overlay's template";
    ASSERT_TRUE(db.HasSceneFile("Extra"));
    EXPECT_EQ(db.GetSceneList().BuildIndexOf("Extra"), 3)
        << "after the folder's scenes, which keep their numbers";
    EXPECT_EQ(db.GetSceneList().BuildIndexOf("Sampler"), 2);
    ASSERT_NE(SceneManager::LoadScene("Extra"), nullptr) << "a scene only the overlay has, listed by it";
    EXPECT_EQ(HpOf("Lone"), 7);
    EXPECT_EQ(Resources::Load<Tuning>("Tuning")->_throwPower, 12.5f) << "a resource of the folder";
    EXPECT_EQ(AssetRoot::FileFor("scenes", "Extra", ".scene.json"), over.Dir() + "/scenes/Extra.scene.json");
    EXPECT_EQ(AssetRoot::FileFor("scenes", "Level", ".scene.json"), DataDir() + "/scenes/Level.scene.json");

    // Without it, the folder alone again: nothing read through the overlay is kept.
    db.SetOverlay("");
    EXPECT_FALSE(db.HasSceneFile("Extra"));
    EXPECT_EQ(db.GetSceneList().Count(), 3);
    EXPECT_EQ(SceneManager::LoadScene("Extra"), nullptr) << "not in the folder's own scene list";
    EXPECT_EQ(log.ErrorCount(), 1) << "only that refusal: a list without an extension is no fault";
    ASSERT_NE(SceneManager::LoadScene("Level"), nullptr);
    EXPECT_EQ(HpOf("Enemy A"), 3);
}

TEST_F(Overlay, TheCheckerChecksBothAsOneAndNamesTheFileAtFault) {
    // A fault in the folder that the overlay replaces is not one; a fault of the overlay's own
    // file is reported at its path.
    ScratchAssets base;
    base.Write("templates/Enemy.template.json", R"({"name": "Enemy", "components": [{"type": "Nope"}]})");
    over.Write("templates/Broken.template.json", R"({"name": "Broken", "components": [{"type": "Nope"}]})");
    AssetReport alone = CheckAssets(base.Dir());
    ASSERT_FALSE(alone.faults.empty());

    AssetReport both = CheckAssets(base.Dir(), {}, {}, over.Dir());
    ASSERT_EQ(both.faults.size(), 1u) << both.faults[0];
    EXPECT_EQ(both.faults[0].rfind(over.Dir() + "/templates/Broken.template.json: ", 0), 0u)
        << both.faults[0];
    EXPECT_EQ(both.filesChecked, alone.filesChecked + 3)
        << "the overlay's three new files count, the template it replaces does not";
    EXPECT_TRUE(both.warnings.empty()) << "Extra is listed by the overlay's extension";

    // An extension that repeats a listed scene would leave it at its old number: a fault.
    over.Write("resources/SceneListExtension.json",
               R"({"type": "SceneList", "_scenes": ["Extra", "Level"]})");
    AssetReport repeated = CheckAssets(base.Dir(), {}, {}, over.Dir());
    ASSERT_EQ(repeated.faults.size(), 2u);
    EXPECT_NE(repeated.faults[1].find("SceneListExtension.json: 'Level' is in the scene list already"),
              std::string::npos)
        << repeated.faults[1];
}

}  // namespace
