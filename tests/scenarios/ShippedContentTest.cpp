// The shipped level list and level scenes keep the shape the level flow relies on, and the asset
// checker program refuses a level list that play cannot wrap around.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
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
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventSystem.h"
#include "game/core/LayerNo.h"
#include "game/core/TagName.h"
#include "game/data/LevelDatabase.h"
#include "game/level/LevelManager.h"
#include "game/player/DeadArea.h"
#include "game/player/PlayerDamageEffect.h"
#include "game/player/PlayerHealthBar.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Programs.h"
#include "tests/support/TempDataFolder.h"

namespace fs = std::filesystem;

namespace {

const std::string SHIPPED = std::string(CATCHBACK_SOURCE_DIR) + "/assets";

// Objects of a hierarchy, the root included, depth first.
void Collect(engine::SceneObject& object, std::vector<engine::SceneObject*>& out) {
    out.push_back(&object);
    for (engine::Transform* child : object.GetTransform().Children())
        Collect(child->GetSceneObject(), out);
}

class ShippedContentTest : public testsupport::TempDataFolder {};

TEST_F(ShippedContentTest, EveryListedLevelHasALevelRootWithSpawnPointRouteAndGround) {
    testsupport::LogCapture log;
    engine::Engine engine;
    engine.GetSystem<engine::AssetDatabase>().SetRoot(SHIPPED);
    auto list = engine::Resources::Load<game::LevelDatabase>("LevelDatabase");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->Faults().empty());
    bool someBonus = false;
    for (const game::LevelSetting& level : list->LevelSettings()) {
        SCOPED_TRACE(level.Name);
        someBonus = someBonus || level.Name.find("Bonus") != std::string::npos;
        engine::Scene* scene = engine::SceneManager::LoadScene(level.Name);
        ASSERT_NE(scene, nullptr);
        ASSERT_EQ(scene->RootObjects().size(), 1u) << "everything of a level sits under its root";
        engine::SceneObject& root = *scene->RootObjects().front();
        EXPECT_EQ(root.Name(), "Level");
        EXPECT_NE(root.GetComponent<game::LevelManager>(), nullptr);

        std::vector<engine::SceneObject*> objects;
        Collect(root, objects);
        int spawnPoints = 0, routeRoots = 0, grounds = 0;
        for (engine::SceneObject* o : objects) {
            spawnPoints += o->Tag() == game::TagName::PLAYER_SPAWN_POINT;
            if (o->Tag() == game::TagName::ROUTE_CHECK_POINTS) {
                ++routeRoots;
                EXPECT_FALSE(o->GetTransform().Children().empty()) << "a route group per phase";
            }
            grounds += o->Layer() == game::LayerNo::GROUND && o->GetComponent<engine::MeshRenderer>();
        }
        EXPECT_EQ(spawnPoints, 1);
        EXPECT_EQ(routeRoots, 1);
        EXPECT_GT(grounds, 0);
    }
    EXPECT_TRUE(someBonus);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(ShippedContentTest, ThePlayersBodyIsADamageAreaAndTheDamageOverlaysTakeNoTouch) {
    testsupport::LogCapture log;
    engine::Engine engine;
    engine.GetSystem<engine::AssetDatabase>().SetRoot(SHIPPED);
    ASSERT_NE(engine::SceneManager::LoadScene("Main"), nullptr);
    engine.RunFrames(3);

    engine::SceneObject* player = engine::SceneObject::FindWithTag(game::TagName::PLAYER);
    ASSERT_NE(player, nullptr);
    auto* body = player->GetComponentInChildren<game::DeadArea>();
    ASSERT_NE(body, nullptr);
    // Its own layer: the player's layer ignores balls, and a melee enemy knows the body by it.
    EXPECT_EQ(body->GetSceneObject().Layer(), game::LayerNo::DEAD_AREA);
    ASSERT_NE(body->BodyCollider(), nullptr);
    EXPECT_TRUE(body->BodyCollider()->IsTrigger());
    EXPECT_FALSE(body->BodyCollider()->Enabled()) << "off until the first phase starts";
    // The point enemies aim at, one up and one behind the player, is inside it.
    auto* box = dynamic_cast<engine::BoxCollider*>(body->BodyCollider());
    ASSERT_NE(box, nullptr);
    const engine::Vec3 aim = body->GetTransform().InverseTransformPoint(
        player->GetTransform().Position() + engine::Vec3(0, 1, 0) - player->GetTransform().Forward());
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_LT(std::fabs(aim[axis] - box->Center()[axis]), box->Size()[axis] / 2) << axis;

    auto* effect = engine::SceneObject::FindWithTag(game::TagName::PLAYING_WINDOW)
                       ->GetComponentInChildren<game::PlayerDamageEffect>();
    ASSERT_NE(effect, nullptr);
    std::vector<engine::SceneObject*> overlays;
    Collect(effect->GetSceneObject(), overlays);
    std::vector<engine::RaycastResult> hits;
    const engine::Vec2 screen(static_cast<float>(engine::Screen::Width()),
                              static_cast<float>(engine::Screen::Height()));
    for (float y = 0.05f; y < 1.0f; y += 0.1f)
        for (float x = 0.05f; x < 1.0f; x += 0.1f) {
            engine.GetSystem<engine::EventSystem>().RaycastAll({x * screen.x, y * screen.y}, hits);
            for (const engine::RaycastResult& hit : hits)
                for (engine::SceneObject* overlay : overlays)
                    EXPECT_NE(hit.object.Get(), overlay) << overlay->Name() << " at " << x << ", " << y;
        }
    EXPECT_EQ(log.ErrorCount(), 0);
}

int RunChecker(const fs::path& program, const std::string& dir, std::string& output) {
    return testsupport::RunProgram(program, "check '" + dir + "'", output);
}

// Replaces `from` by `to` in a text file.
void Edit(const fs::path& file, const std::string& from, const std::string& to) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    const auto at = s.find(from);
    ASSERT_NE(at, std::string::npos) << file << " has no " << from;
    s.replace(at, from.size(), to);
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
             Edit(a / "resources/LevelDatabase.json", R"({"Name": "Stage-5"})", R"({"Name": "Stage-50"})");
         },
         "/resources/LevelDatabase.json: /_levelSettings/4/Name: the level 'Stage-50' has no scene file"},
        {"a listed level whose file is gone",
         [](const fs::path& a) { fs::remove(a / "scenes/Stage-Bonus2.scene.json"); },
         "/resources/LevelDatabase.json: /_levelSettings/11/Name: the level 'Stage-Bonus2' has no scene "
         "file"},
        {"a level scene without its root",
         [](const fs::path& a) {
             std::ofstream(a / "scenes/Stage-3.scene.json", std::ios::trunc)
                 << R"({"objects": [{"name": "Stage"}]})";
         },
         "/scenes/Stage-3.scene.json: /objects: a level scene needs a root object named \"Level\""},
        {"a number too large for a double",
         [](const fs::path& a) {
             Edit(a / "resources/PlayerSetting.json", R"("_throwPower": )",
                  R"("_throwPower": 1e400, "_x": )");
         },
         "/resources/PlayerSetting.json: /_throwPower: number overflow parsing '1e400'"},
        {"a missing settings asset", [](const fs::path& a) { fs::remove(a / "resources/SkinSetting.json"); },
         "/resources/SkinSetting.json: the settings asset \"SkinSetting\" cannot be loaded; the game cannot "
         "start"},
        {"a settings asset that is a folder",
         [](const fs::path& a) {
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
             Edit(a / "templates/Ball.template.json", R"("_touchArea": "TouchArea",)", "");
         },
         "/templates/Ball.template.json: /components/2/_touchArea: Ball needs its _touchArea, which is not "
         "set"},
        // The ad-capture build lays its own flags over these; shipped, the flag stays off.
        {"the ad-capture flag on",
         [](const fs::path& a) {
             Edit(a / "templates/BuildSettings.template.json", R"("_facebookAdMode": false)",
                  R"("_facebookAdMode": true)");
         },
         "/templates/BuildSettings.template.json: /components/0/_facebookAdMode: the ad-capture flag is on "
         "in "
         "shipped content"},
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
             Edit(a / "templates/Enemies/Figure.template.json", R"("layer": "LockOnTarget")",
                  R"("layer": "Enemy")");
         },
         "/templates/Enemies/Immovable.template.json: /components/1/_lockOnTarget: the lock-on target "
         "'LockOn' "
         "is not on the LockOnTarget layer, so the aim never finds 'Immovable'"},
        {"an enemy whose lock-on target is not its child",
         [](const fs::path& a) {
             Edit(a / "templates/Enemies/Patrolling.template.json", R"("_lockOnTarget": "Enemy/LockOn")",
                  R"("_lockOnTarget": "Decoy")");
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
        fs::remove_all(copy);
        fs::copy(SHIPPED, copy, fs::copy_options::recursive);
        c.breakIt(copy);
        if (c.needsUnreadable && ::access((copy / "resources/BiomeSetting.json").c_str(), R_OK) == 0) {
            std::puts("  (skipped: this user reads files without read permission)");
            continue;
        }
        std::string output;
        EXPECT_EQ(RunChecker(checker, copy.string(), output), 1) << output;
        EXPECT_NE(output.find(copy.string() + c.fault), std::string::npos) << output;
    }
}

TEST_F(ShippedContentTest, TheAssetCheckerRefusesALevelThatCouldNeverStartOrEnd) {
    const fs::path checker = testsupport::ProgramInBuild("catchback-assets");
    ASSERT_TRUE(fs::exists(checker)) << checker << " is not built next to the tests";
    // A small level of two phases (an enemy, then a cannon) with a trigger for the second; each
    // case takes one thing away or puts one wrong thing in.
    struct Parts {
        std::string manager = R"("_enemiesPerPhase": "Level/Phases")";
        std::string spawnTag = "PlayerSpawnPoint", routesTag = "RouteCheckPoints";
        std::string routes = R"([{"name": "R0"}, {"name": "R1"}])";
        std::string lastMember = R"({"name": "C", "components": [{"type": "PlacedBallCannon",
                                     "_generatedBallPos": "Level/Phases/P1/C", "_ballTemplate": "Ball"}]})";
        std::string trigger = R"(, {"name": "T", "layer": "PhaseTrigger", "components": [
                                 {"type": "BoxCollider", "_isTrigger": true}, {"type": "PhaseTrigger"}]})";
    };
    auto level = [](const Parts& p) {
        return R"({"objects": [{"name": "Level", "components": [{"type": "LevelManager", )" + p.manager +
               R"(}], "children": [
            {"name": "Spawn", "tag": ")" +
               p.spawnTag + R"("},
            {"name": "Routes", "tag": ")" +
               p.routesTag + R"(", "children": )" + p.routes + R"(},
            {"name": "Phases", "children": [
                {"name": "P0", "children": [{"name": "E", "layer": "Enemy", "components": [
                    {"type": "EnemyCore", "_lockOnTarget": "Level/Phases/P0/E/L"}],
                    "children": [{"name": "L", "layer": "LockOnTarget", "components": [{"type": "LockOnTarget"}]}]}]},
                {"name": "P1", "children": [)" +
               p.lastMember + R"(]}]})" + p.trigger + "]}]}";
    };
    struct Case {
        const char* what;
        std::function<void(Parts&)> change;
        const char* fault;  // after the file; empty: none
    };
    const Case cases[] = {
        {"a playable level", [](Parts&) {}, ""},
        {"no phase groups named", [](Parts& p) { p.manager = R"("enabled": true)"; },
         "/objects/0/components/0/_enemiesPerPhase: LevelManager needs its _enemiesPerPhase, which is not "
         "set"},
        {"no spawn point", [](Parts& p) { p.spawnTag = "Untagged"; },
         "/objects/0: the level has no object tagged \"PlayerSpawnPoint\""},
        {"no route container", [](Parts& p) { p.routesTag = "Untagged"; },
         "/objects/0: the level has no object tagged \"RouteCheckPoints\""},
        {"a route group short", [](Parts& p) { p.routes = R"([{"name": "R0"}])"; },
         "/objects/0/children/2: the level has 2 phase groups and 1 route groups; it needs one route group "
         "per "
         "phase"},
        {"no phase trigger", [](Parts& p) { p.trigger.clear(); },
         "/objects/0: the level has 0 phase triggers for 2 phases"},
        {"a phase trigger the player walks through",
         [](Parts& p) { p.trigger = R"(, {"name": "T", "components": [{"type": "PhaseTrigger"}]})"; },
         "/objects/0/children/3: a phase trigger needs an enabled trigger collider on its object"},
        {"a prop in a phase group",
         [](Parts& p) { p.lastMember = R"({"name": "Crate", "components": [{"type": "BoxCollider"}]})"; },
         "/objects/0/children/2/children/1/children/0: a phase group holds only enemies and placed ball "
         "cannons; "
         "'Crate' is neither, so its phase could never end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path copy = _dir / "assets";
        fs::remove_all(copy);
        fs::copy(SHIPPED, copy, fs::copy_options::recursive);
        Parts parts;
        c.change(parts);
        std::ofstream(copy / "scenes/Stage-Test-HeadShot.scene.json", std::ios::trunc) << level(parts);
        std::string output;
        const int status = RunChecker(checker, copy.string(), output);
        const std::string file = copy.string() + "/scenes/Stage-Test-HeadShot.scene.json";
        if (*c.fault == 0) {
            EXPECT_EQ(status, 0) << output;
            continue;
        }
        EXPECT_EQ(status, 1) << output;
        EXPECT_NE(output.find(file + ": " + c.fault), std::string::npos) << output;
    }
}

TEST_F(ShippedContentTest, TheAssetCheckerRefusesALevelListOfTwentyEntries) {
    const fs::path checker = testsupport::ProgramInBuild("catchback-assets");
    ASSERT_TRUE(fs::exists(checker)) << checker << " is not built next to the tests";
    const fs::path copy = _dir / "assets";
    fs::copy(SHIPPED, copy, fs::copy_options::recursive);

    std::string output;
    EXPECT_EQ(RunChecker(checker, copy.string(), output), 0) << output;

    std::string entries;
    for (int i = 1; i <= 20; ++i)
        entries += (i > 1 ? ", " : "") + std::string(R"({"Name": "Stage-)") + std::to_string(i) + "\"}";
    std::ofstream(copy / "resources/LevelDatabase.json", std::ios::trunc)
        << R"({"type": "LevelDatabase", "_levelSettings": [)" << entries << "]}";
    output.clear();
    EXPECT_EQ(RunChecker(checker, copy.string(), output), 1);
    EXPECT_NE(output.find("LevelDatabase.json: /_levelSettings: needs more than 20 entries (has 20)"),
              std::string::npos)
        << output;
}

}  // namespace
