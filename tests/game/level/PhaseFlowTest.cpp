// A level played through its phases: the start on the first touch, the walks along the route and
// their timing, the phase triggers, the phase-end check with kills, cannons, stopped game time
// and death, and the win after the last phase.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "game/core/TagName.h"
#include "game/enemy/PlacedBallCannon.h"
#include "game/input/InputManager.h"
#include "game/level/LevelManager.h"
#include "game/level/PlayerCharController.h"
#include "tests/support/Expectations.h"
#include "tests/support/GameWorld.h"

using engine::Vec3;
using game::GameEventType;
using Events = std::vector<GameEventType>;

namespace {

struct Point {
    Vec3 at;
    bool jump = false;
    float power = 0.0f;
};

std::string Json(const Vec3& v) {
    return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}

class PhaseFlowTest : public testsupport::GameWorld {
  protected:
    void WriteTestContent(testsupport::TempAssets& a) override {
        a.Write("templates/TestPhaseCannon.template.json", R"({
            "name": "TestPhaseCannon",
            "components": [{"type": "PlacedBallCannon", "_firstActionDelay": 0.5, "_actionInterval": 1,
                            "_generatedBallPos": "Muzzle", "_ballTemplate": "Ball"}],
            "children": [{"name": "Muzzle", "transform": {"position": [0, 1, -0.5]}}]})");
        a.Write("templates/TestWalker.template.json", R"({
            "name": "TestWalker", "tag": "Player", "layer": "Player",
            "components": [{"type": "Rigidbody", "_kinematic": true},
                           {"type": "CapsuleCollider", "_radius": 0.4, "_height": 1.8, "_center": [0, 0.9, 0]},
                           {"type": "PlayerCharController"}]})");
    }

    // A level of `phases` (each a list of member entries: "e" a test enemy, "c" a cannon, placed
    // in a row 20 units ahead of its phase) and `routes` (one per phase), with a trigger on the
    // last point of every route after the first, where the next phase begins.
    game::LevelManager& Level(const std::vector<std::string>& phases,
                              const std::vector<std::vector<Point>>& routes) {
        std::string groups, routeGroups, triggers;
        for (std::size_t p = 0; p < phases.size(); ++p) {
            std::string members;
            for (std::size_t m = 0; m < phases[p].size(); ++m) {
                const Vec3 at(2.0f * static_cast<float>(m), 0, 20.0f + 20.0f * static_cast<float>(p));
                members += std::string(m ? ", " : "") + R"({"template": ")" +
                           (phases[p][m] == 'c' ? "TestPhaseCannon" : "TestEnemy") + R"(", "name": "M)" +
                           std::to_string(m) + R"(", "transform": {"position": )" + Json(at) + "}}";
            }
            groups += std::string(p ? ", " : "") + R"({"name": "Phase )" + std::to_string(p) +
                      R"(", "children": [)" + members + "]}";
        }
        for (std::size_t r = 0; r < routes.size(); ++r) {
            std::string points;
            for (std::size_t i = 0; i < routes[r].size(); ++i) {
                const Point& pt = routes[r][i];
                points += std::string(i ? ", " : "") + R"({"name": "P)" + std::to_string(i) +
                          R"(", "transform": {"position": )" + Json(pt.at) +
                          R"(}, "components": [{"type": "RouteCheckPoint", "ShouldJump": )" +
                          (pt.jump ? "true" : "false") + R"(, "JumpPower": )" + std::to_string(pt.power) +
                          "}]}";
            }
            routeGroups += std::string(r ? ", " : "") + R"({"name": "Route )" + std::to_string(r) +
                           R"(", "children": [)" + points + "]}";
            if (r > 0)
                triggers += R"(, {"name": "Trigger )" + std::to_string(r) + R"(", "layer": "PhaseTrigger",
                    "transform": {"position": )" +
                            Json(routes[r].back().at) + R"(}, "components": [
                    {"type": "BoxCollider", "_isTrigger": true, "_size": [2, 3, 1]}, {"type": "PhaseTrigger"}]})";
        }
        const std::string name = "TestLevel" + std::to_string(++_levels);
        assets.Write("templates/" + name + ".template.json", R"({"name": "Level",
            "components": [{"type": "LevelManager", "_enemiesPerPhase": "EnemiesPerPhase"}],
            "children": [
                {"name": "PlayerSpawnPoint", "tag": "PlayerSpawnPoint"},
                {"name": "RouteCheckPoints", "tag": "RouteCheckPoints", "children": [)" +
                                                                 routeGroups + R"(]},
                {"name": "EnemiesPerPhase", "children": [)" + groups +
                                                                 "]}" + triggers + "]}");
        level = Make(name, {0, 0, 0}).GetComponent<game::LevelManager>();
        engine::SceneObject::Create("InputManager").AddComponent<game::InputManager>();
        player = &Make("TestWalker", {0, 0, -5}).GetTransform();
        Steps(1);
        game::InGameEvents::Trigger(GameEventType::LevelLoaded);
        return *level;
    }
    // The first touch off the windows.
    void Touch() {
        engine.GetSystem<engine::InputSystem>().QueueMouseDown({270, 480});
        Steps(1);
        engine.GetSystem<engine::InputSystem>().QueueMouseUp({270, 480});
        Steps(1);
    }
    engine::Transform& Member(int phase, int member) {
        return *level->GetTransform().Find("EnemiesPerPhase/Phase " + std::to_string(phase) + "/M" +
                                           std::to_string(member));
    }
    void Kill(int phase, int member) {
        Member(phase, member).GetSceneObject().GetComponent<game::EnemyCore>()->Death(Vec3::Zero());
    }
    // Steps until `e` has been triggered `count` times (at most `seconds`); the game time then.
    double Until(GameEventType e, int count = 1, float seconds = 10.0f) {
        for (int i = 0; i < static_cast<int>(seconds / engine.FixedDeltaTime()) && events.Count(e) < count;
             ++i)
            Steps(1);
        EXPECT_EQ(events.Count(e), count) << game::GameEventTypeName(e);
        return events.TimesOf(e).empty() ? -1.0 : events.TimesOf(e).back();
    }
    // Everything of the last level, so the next one starts from an empty world.
    void Clear() {
        engine::Time::SetTimeScale(1.0f);
        for (auto& scene : engine.AllScenes()) {
            std::vector<engine::SceneObject*> roots(scene->RootObjects().begin(), scene->RootObjects().end());
            for (engine::SceneObject* root : roots)
                engine::DestroyImmediate(*root);
        }
        Steps(1);
        events.events.clear();
        events.times.clear();
    }
    // The events of the phases and the walk, in order.
    Events Flow() const {
        Events out;
        for (GameEventType e : events.events)
            if (e != GameEventType::LevelLoaded && e != GameEventType::EnemyKilled) out.push_back(e);
        return out;
    }

    game::LevelManager* level = nullptr;
    engine::Transform* player = nullptr;
    int _levels = 0;
};

TEST_F(PhaseFlowTest, AThreeLegWalkTakesTheLongerOfTurnAndStrideForEachLegAfterAShortPause) {
    // Legs of 10, 4 (a jump two units high) and 2 units: 0.5, 0.3 (the turn outlasts the
    // 0.2 s stride) and 0.3 s, after the 0.4 s pause: 1.5 s from the phase's end.
    Level({"e", "e"}, {{{{0, 0, 0}}}, {{{0, 0, 10}}, {{4, 0, 10}, true, 2.0f}, {{4, 0, 12}}}});
    EXPECT_TRUE(testsupport::Near(player->Position(), {0, 0, 0})) << "put on the spawn point";
    Touch();
    Seconds(1.0f);
    Kill(0, 0);
    const double ended = Until(GameEventType::PhaseEnded);
    struct Mark {
        double after;
        Vec3 at;
    };
    // Each point is reached when its stride ends; the turn of the 0.3 s legs runs on after it.
    const Mark marks[] = {{0.4, {0, 0, 0}},  {0.6, {0, 0, 4}},      {0.9, {0, 0, 10}}, {1.1, {4, 0, 10}},
                          {1.2, {4, 0, 10}}, {1.24, {4, 0, 10.8f}}, {1.5, {4, 0, 12}}};
    float highest = 0.0f;
    for (const Mark& m : marks) {
        SCOPED_TRACE(m.after);
        while (engine.GameTime() < ended + m.after - 1e-6) {
            Steps(1);
            highest = std::max(highest, player->Position().y);
        }
        EXPECT_TRUE(testsupport::Near(player->Position(), m.at, 1e-3f));
    }
    EXPECT_NEAR(highest, 2.0f, 0.05f) << "the jump leg arcs up to its power";
    // Turned about the vertical axis only, to face along the last leg (+z).
    EXPECT_TRUE(testsupport::Near(player->Forward(), {0, 0, 1}, 1e-3f));
    EXPECT_EQ(events.Count(GameEventType::TouchedPhaseStartTrigger), 1) << "walked into phase 1's trigger";
}

TEST_F(PhaseFlowTest, ThreePhasesAndThreeRoutesGiveTwoWalksThenTheWin) {
    Level({"e", "ee", "e"}, {{{{0, 0, 2}}}, {{{0, 0, 8}}}, {{{0, 0, 14}}}});
    Touch();
    Seconds(0.5f);
    EXPECT_TRUE(testsupport::Near(player->Position(), {0, 0, 2}, 1e-3f))
        << "the first walk follows the start";
    Kill(0, 0);
    Until(GameEventType::PhaseStarted, 2);
    Kill(1, 0);
    Seconds(0.5f);
    EXPECT_EQ(events.Count(GameEventType::PhaseEnded), 1) << "one of phase 1's enemies is left";
    Kill(1, 1);
    Until(GameEventType::PhaseStarted, 3);
    Seconds(0.5f);
    EXPECT_TRUE(testsupport::Near(player->Position(), {0, 0, 14}, 1e-3f)) << "on through the trigger";
    Kill(2, 0);
    Until(GameEventType::GameClear);
    Seconds(1.0f);
    const Events phase{GameEventType::PhaseEnded, GameEventType::TouchedPhaseStartTrigger,
                       GameEventType::PhaseStarted};
    Events expected{GameEventType::PlayerSpawned, GameEventType::LevelStart, GameEventType::PhaseStarted};
    for (int i = 0; i < 2; ++i)
        expected.insert(expected.end(), phase.begin(), phase.end());
    expected.insert(expected.end(),
                    {GameEventType::PhaseEnded, GameEventType::PlayerReachGoal, GameEventType::GameClear});
    EXPECT_EQ(Flow(), expected);
    EXPECT_EQ(game::LevelManager::NowPhaseIndex(), 3);
    EXPECT_TRUE(testsupport::Near(player->Position(), {0, 0, 14}, 1e-3f)) << "no walk after the last phase";
}

TEST_F(PhaseFlowTest, APhaseOfCannonsOnlyEndsAtTheFirstCheckAndItsCannonsStopThere) {
    Level({"cc", "e"}, {{{{0, 0, 1}}}, {{{0, 0, 30}}}});
    engine::Transform& cannon = Member(0, 0);
    Touch();
    const double started = events.TimesOf(GameEventType::PhaseStarted).front();
    EXPECT_EQ(cannon.Parent(), nullptr) << "out of its group, so it never holds up the end";
    const double ended = Until(GameEventType::PhaseEnded);
    EXPECT_GT(ended, started);
    EXPECT_LE(ended - started, game::LevelManager::PHASE_CHECK_PERIOD + 1e-6);
    // Had they kept shooting, the first ball would have flown at 0.5 s and more every second.
    Seconds(3.0f);
    EXPECT_EQ(events.Count(GameEventType::EnemyThrowing), 0);
    for (engine::SceneObject* ball : engine::SceneObject::FindObjectsWithTag("Ball"))
        EXPECT_TRUE(ball->GetComponent<game::Ball>()->IsHeld()) << "a loaded ball, never fired";
}

TEST_F(PhaseFlowTest, ThePhaseEndsWithinATenthOfGameTimeAfterTheLastKillOrAfterStoppedTimeResumes) {
    for (bool stopped : {false, true})
        for (int offset = 0; offset < 5; ++offset) {  // the kill at each frame of the check's period
            SCOPED_TRACE(std::string(stopped ? "stopped, " : "") + std::to_string(offset));
            Clear();
            Level({"ee", "e"}, {{{{0, 0, 1}}}, {{{0, 0, 30}}}});
            Touch();
            Kill(0, 0);
            Seconds(0.3f);
            EXPECT_EQ(events.Count(GameEventType::PhaseEnded), 0) << "an enemy is left";
            Steps(offset);
            Kill(0, 1);
            if (stopped) {
                // A tutorial hint holds the game: real frames pass, game time does not.
                engine::Time::SetTimeScale(0.0f);
                for (int i = 0; i < 120; ++i)
                    engine.Step(1.0f / 60.0f);
                EXPECT_EQ(events.Count(GameEventType::PhaseEnded), 0);
                engine::Time::SetTimeScale(1.0f);
            }
            const double from = engine.GameTime();
            const double ended = Until(GameEventType::PhaseEnded);
            EXPECT_GT(ended, from - 1e-6);
            EXPECT_LE(ended - from, game::LevelManager::PHASE_CHECK_PERIOD + 1e-6);
        }
}

TEST_F(PhaseFlowTest, AfterThePlayersDeathKillingTheRestEndsNoPhase) {
    Level({"ee", "e"}, {{{{0, 0, 1}}}, {{{0, 0, 30}}}});
    Touch();
    Kill(0, 0);
    Seconds(0.5f);
    game::InGameEvents::Trigger(GameEventType::PlayerDeath);
    Kill(0, 1);
    Seconds(2.0f);
    EXPECT_EQ(events.Count(GameEventType::PhaseEnded), 0);
    EXPECT_EQ(game::LevelManager::NowPhaseIndex(), 0);
}

}  // namespace
