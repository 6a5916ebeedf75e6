// The shipped level list and level scenes keep the shape the level flow relies on, and the asset
// checker program refuses a level list that play cannot wrap around.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneManager.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/core/LayerNo.h"
#include "game/core/TagName.h"
#include "game/data/LevelDatabase.h"
#include "game/level/LevelManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Programs.h"
#include "tests/support/TempDataFolder.h"

namespace fs = std::filesystem;

namespace {

// Shipped content is examined in two ways here. One test loads the listed levels into an engine
// inside the test process and walks their object trees; the others start the separate checker
// program and judge it by its exit code and output. The checker tests first copy SHIPPED into the
// fixture's temporary folder and edit only that copy, so the source tree stays as it was. A
// damaged copy must give exit code 1 and a message naming file, JSON path and reason, while an
// unchanged copy must give 0.
const std::string SHIPPED = std::string(CATCHBACK_SOURCE_DIR) + "/assets";

// Objects of a hierarchy, the root included, depth first.
void Collect(engine::SceneObject& object, std::vector<engine::SceneObject*>& out) {
    // The object goes in before its children, so out[0] is the root when the caller passes an
    // empty vector. The vector is appended to, never cleared.
    out.push_back(&object);
    for (engine::Transform* child : object.GetTransform().Children())
        Collect(child->GetSceneObject(), out);
}

// Adds nothing to the base fixture but a suite name; the checker tests use its _dir as the place
// for their copies.
class ShippedContentTest : public testsupport::TempDataFolder {};

TEST_F(ShippedContentTest, EveryListedLevelHasALevelRootWithSpawnPointRouteAndGround) {
    // Declared before the engine so that errors logged while it starts up count too, along with
    // those from loading the levels.
    testsupport::LogCapture log;
    engine::Engine engine;
    // The root has to be set before the first Load, which finds the level list by name beneath it.
    engine.GetSystem<engine::AssetDatabase>().SetRoot(SHIPPED);
    auto list = engine::Resources::Load<game::LevelDatabase>("LevelDatabase");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->Faults().empty());
    // Becomes true once a listed name contains "Bonus" and stays true; the check after the loop
    // thus fails if the list holds no bonus level at all.
    bool someBonus = false;
    for (const game::LevelSetting& level : list->LevelSettings()) {
        SCOPED_TRACE(level.Name);
        someBonus = someBonus || level.Name.find("Bonus") != std::string::npos;
        engine::Scene* scene = engine::SceneManager::LoadScene(level.Name);
        ASSERT_NE(scene, nullptr);
        // Must be an ASSERT, as front() on an empty list is undefined. A failure ends the whole
        // test, so the levels after this one go unchecked.
        ASSERT_EQ(scene->RootObjects().size(), 1u) << "everything of a level sits under its root";
        engine::SceneObject& root = *scene->RootObjects().front();
        EXPECT_EQ(root.Name(), "Level");
        EXPECT_NE(root.GetComponent<game::LevelManager>(), nullptr);

        std::vector<engine::SceneObject*> objects;
        Collect(root, objects);
        // The counts start again for each level. The comparisons below yield a bool, which adds 1
        // for a match and 0 otherwise.
        int spawnPoints = 0, routeRoots = 0, grounds = 0;
        for (engine::SceneObject* o : objects) {
            spawnPoints += o->Tag() == game::TagName::PLAYER_SPAWN_POINT;
            if (o->Tag() == game::TagName::ROUTE_CHECK_POINTS) {
                ++routeRoots;
                EXPECT_FALSE(o->GetTransform().Children().empty()) << "a route group per phase";
            }
            // A ground object counts only if it also has a MeshRenderer; one on the ground layer
            // without a renderer adds 0.
            grounds += o->Layer() == game::LayerNo::GROUND && o->GetComponent<engine::MeshRenderer>();
        }
        // Exactly one spawn point and one route root are required, so a duplicate fails just as a
        // missing one does, whereas ground may consist of several objects.
        EXPECT_EQ(spawnPoints, 1);
        EXPECT_EQ(routeRoots, 1);
        EXPECT_GT(grounds, 0);
    }
    EXPECT_TRUE(someBonus);
    EXPECT_EQ(log.ErrorCount(), 0);
}

// The single quotes keep a folder with spaces as one argument; a path that itself contains a
// single quote would end the quoting early.
int RunChecker(const fs::path& program, const std::string& dir, std::string& output) {
    return testsupport::RunProgram(program, "check '" + dir + "'", output);
}

// Replaces `from` by `to` in a text file.
void Edit(const fs::path& file, const std::string& from, const std::string& to) {
    // Only the first match is replaced, so `from` must be specific enough to hit the intended
    // place. A file that cannot be opened reads as empty text and ends in the "has no" failure.
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    const auto at = s.find(from);
    // A failed ASSERT returns from Edit only, leaving the file unchanged; the calling test is
    // marked failed but carries on and still runs the checker.
    ASSERT_NE(at, std::string::npos) << file << " has no " << from;
    s.replace(at, from.size(), to);
    // The temporary stream closes at the end of this statement, so the new text is on disk before
    // the checker starts.
    std::ofstream(file, std::ios::trunc) << s;
}

TEST_F(ShippedContentTest, TheAssetCheckerRefusesWhatStopsTheGameOrALevel) {
    const fs::path checker = testsupport::ProgramInBuild("catchback-assets");
    ASSERT_TRUE(fs::exists(checker)) << checker << " is not built next to the tests";
    struct Case {
        const char* what;
        std::function<void(const fs::path& assets)> breakIt;
        const char* fault;  // after the folder
        bool needsUnreadable = false;
    };
    const Case cases[] = {
        {"a listed level without a scene file",
         [](const fs::path& a) {
             // The closing quote and brace are part of the search text, so only the full name
             // Stage-5 matches. Entries are counted from 0, so the fifth one is reported as
             // /_levelSettings/4.
             Edit(a / "resources/LevelDatabase.json", R"({"Name": "Stage-5"})", R"({"Name": "Stage-50"})");
         },
         "/resources/LevelDatabase.json: /_levelSettings/4/Name: the level 'Stage-50' has no scene file"},
        {"a listed level whose file is gone",
         [](const fs::path& a) { fs::remove(a / "scenes/Stage-Bonus2.scene.json"); },
         "/resources/LevelDatabase.json: /_levelSettings/11/Name: the level 'Stage-Bonus2' has no scene "
         "file"},
        {"a level scene without its root",
         [](const fs::path& a) {
             Edit(a / "scenes/Stage-3.scene.json", R"("name": "Level")", R"("name": "Stage")");
         },
         "/scenes/Stage-3.scene.json: /objects: a level scene needs a root object named \"Level\""},
        {"a number too large for a double",
         [](const fs::path& a) {
             // The old value is moved to a spare key to keep the JSON well formed: `"_throwPower":
             // 12` would become `"_throwPower": 1e400, "_x": 12`. A double ends near 1.8e308, so
             // 1e400 overflows.
             Edit(a / "resources/PlayerSetting.json", R"("_throwPower": )",
                  R"("_throwPower": 1e400, "_x": )");
         },
         "/resources/PlayerSetting.json: /_throwPower: number overflow parsing '1e400'"},
        {"a missing settings asset", [](const fs::path& a) { fs::remove(a / "resources/SkinSetting.json"); },
         "/resources/SkinSetting.json: the settings asset \"SkinSetting\" cannot be loaded; the game cannot "
         "start"},
        {"a settings asset that is a folder",
         [](const fs::path& a) {
             // The file has to go first, because a folder cannot be created under a name that a
             // file still holds.
             fs::remove(a / "resources/RankSetting.json");
             fs::create_directory(a / "resources/RankSetting.json");
         },
         "/resources/RankSetting.json: is not a file"},
        {"an unreadable resource",
         [](const fs::path& a) { fs::permissions(a / "resources/BiomeSetting.json", fs::perms::none); },
         "/resources/BiomeSetting.json: cannot be read", true},
        {"no main scene", [](const fs::path& a) { fs::remove(a / "scenes/Main.scene.json"); },
         "/scenes/Main.scene.json: the scene \"Main\" has no file; the game cannot start"},
        {"no scene list", [](const fs::path& a) { fs::remove(a / "resources/SceneList.json"); },
         "/resources/SceneList.json: the scene list is missing or faulty; no scene can be loaded"},
        // Parts the code needs are refused in the file that leaves them out, not found missing at
        // the first throw.
        {"a ball without its touch area",
         [](const fs::path& a) {
             // The trailing comma is removed with the member; left behind, it would make the file
             // a JSON syntax error instead of a missing reference.
             Edit(a / "templates/Ball.template.json", R"("_touchArea": "TouchArea",)", "");
         },
         "/templates/Ball.template.json: /components/2/_touchArea: Ball needs its _touchArea, which is not "
         "set"},
        {"a hand without its holding point",
         [](const fs::path& a) {
             Edit(a / "templates/RightHand.template.json", R"("_grabbedBallPos": "GrabbedBallPos",)", "");
         },
         "/templates/RightHand.template.json: /components/1/_grabbedBallPos: PlayerHand needs its "
         "_grabbedBallPos, which is not set"},
        // An enemy's lock-on child must be where the aim and the balls look for it.
        {"an enemy without its lock-on child",
         [](const fs::path& a) {
             Edit(a / "templates/Enemies/Melee.template.json", R"(, "_lockOnTarget": "LockOn")", "");
         },
         "/templates/Enemies/Melee.template.json: /components/1/_lockOnTarget: EnemyCore needs its "
         "_lockOnTarget, which is not set"},
        {"an enemy whose lock-on target is off the lock-on layer",
         [](const fs::path& a) {
             // The edit is made in Figure but the fault is expected under Immovable, so the
             // checker has to judge the lock-on target in the template that ends up with it, not
             // just in the file where the layer is written.
             Edit(a / "templates/Enemies/Figure.template.json", R"("layer": "LockOnTarget")",
                  R"("layer": "Enemy")");
         },
         "/templates/Enemies/Immovable.template.json: /components/1/_lockOnTarget: the lock-on target "
         "'LockOn' "
         "is not on the LockOnTarget layer, so the aim never finds 'Immovable'"},
        {"an enemy whose lock-on target is not its child",
         [](const fs::path& a) {
             // Two edits are needed: this one points the reference at Decoy, and the next one
             // creates that object.
             Edit(a / "templates/Enemies/Patrolling.template.json", R"("_lockOnTarget": "Enemy/LockOn")",
                  R"("_lockOnTarget": "Decoy")");
             // Decoy gets the right layer and component, so that its place outside Enemy is the
             // only thing wrong. The original opening brace now begins Decoy, and the inserted
             // text opens a new one for CheckPoints.
             Edit(a / "templates/Enemies/Patrolling.template.json", R"("name": "CheckPoints")",
                  R"("name": "Decoy", "layer": "LockOnTarget", "components": [{"type": "LockOnTarget"}]},
                    {"name": "CheckPoints")");
         },
         "/templates/Enemies/Patrolling.template.json: /children/0/components/1/_lockOnTarget: the lock-on "
         "target 'Decoy' is not a child of 'Enemy', so a ball that hits the enemy cannot find it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path copy = _dir / "assets";
        // Starting from a fresh copy keeps one case's damage out of the next. On the first pass
        // there is nothing to remove, which is not an error.
        fs::remove_all(copy);
        fs::copy(SHIPPED, copy, fs::copy_options::recursive);
        c.breakIt(copy);
        // Root can read a file whatever its permission bits say, so the fault cannot be produced
        // there and only this case is skipped. The path must match the file that the case makes
        // unreadable.
        if (c.needsUnreadable && ::access((copy / "resources/BiomeSetting.json").c_str(), R_OK) == 0) {
            std::puts("  (skipped: this user reads files without read permission)");
            continue;
        }
        std::string output;
        // EXPECT rather than ASSERT lets the remaining cases run after a failure.
        EXPECT_EQ(RunChecker(checker, copy.string(), output), 1) << output;
        EXPECT_NE(output.find(copy.string() + c.fault), std::string::npos) << output;
    }
}

TEST_F(ShippedContentTest, TheAssetCheckerRefusesALevelListOfTwentyEntries) {
    const fs::path checker = testsupport::ProgramInBuild("catchback-assets");
    ASSERT_TRUE(fs::exists(checker)) << checker << " is not built next to the tests";
    const fs::path copy = _dir / "assets";
    fs::copy(SHIPPED, copy, fs::copy_options::recursive);

    std::string output;
    // The unchanged copy must pass first; this shows that the refusal further down comes from the
    // replaced list.
    EXPECT_EQ(RunChecker(checker, copy.string(), output), 0) << output;

    std::string entries;
    // The separator is put before all entries but the first, giving {"Name": "Stage-1"}, {"Name":
    // "Stage-2"} and so on up to Stage-20.
    for (int i = 1; i <= 20; ++i)
        entries += (i > 1 ? ", " : "") + std::string(R"({"Name": "Stage-)") + std::to_string(i) + "\"}";
    // Twenty is the largest count still refused, since the rule asks for more than 20. The search
    // below looks for that message alone, so other complaints about the made-up list do not
    // matter.
    std::ofstream(copy / "resources/LevelDatabase.json", std::ios::trunc)
        << R"({"type": "LevelDatabase", "_levelSettings": [)" << entries << "]}";
    output.clear();
    EXPECT_EQ(RunChecker(checker, copy.string(), output), 1);
    EXPECT_NE(output.find("LevelDatabase.json: /_levelSettings: needs more than 20 entries (has 20)"),
              std::string::npos)
        << output;
}

}  // namespace
