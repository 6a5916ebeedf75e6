// Enemies: damage, mass and death with their pushes, the difficulty multipliers and the throw,
// and the attack cycles of each kind with their hit reactions and restarts, played by the
// shipped enemy templates with the timings each test needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Time.h"
#include "game/core/TagName.h"
#include "game/data/Data.h"
#include "game/enemy/EnemyThrow.h"
#include "game/enemy/JumpingEnemy.h"
#include "game/enemy/MeleeEnemy.h"
#include "game/enemy/PatrollingEnemy.h"
#include "game/enemy/PlacedBallCannon.h"
#include "game/enemy/RoundTripEnemy.h"
#include "game/ui/PlayingWindowHandler.h"
#include "tests/support/Expectations.h"
#include "tests/support/GameWorld.h"

using engine::Vec3;
using game::Ball;
using game::BallOwner;
using game::BallWeight;
using game::Data;
using game::EnemyThrow;
using game::GameEventType;

namespace {

// A shipped enemy kind with the timings, health and hit rule a test needs: `fields` maps a
// component type on the enemy to its fields' JSON ("ImmovableEnemy": "\"_actionInterval\": 2").
std::string Kind(const std::string& name, const std::string& kind, int health,
                 const std::vector<std::pair<std::string, std::string>>& fields, const std::string& at = "") {
    // The override is pasted together as text, so `fields` must hold valid JSON and must not name
    // a component already written here, or the same key would appear twice. Melee gets no
    // EnemyCore entry of its own.
    std::string components = R"("EnemyHealth": {"_health": )" + std::to_string(health) + "}";
    if (kind != "Melee") components += R"(, "EnemyCore": {"_dropBallWhenBallHit": false})";
    for (const auto& [type, json] : fields)
        components += ", \"" + type + "\": {" + json + "}";
    return R"({"template": "Enemies/)" + kind + R"(", "name": ")" + name + R"(", "overrides": {")" + at +
           R"(": {"components": {)" + components + "}}}}";
}

class EnemyTest : public testsupport::GameWorld {
  protected:
    // The delays, intervals and health set here are the numbers the tests below add up, so a
    // change here changes their expected times. TestImmovable1 differs from TestImmovable only in
    // its single point of health, which lets one hit kill it.
    void WriteTestContent(testsupport::TempAssets& a) override {
        const std::pair<std::string, std::string> immovable{
            "ImmovableEnemy", R"("_firstActionDelay": 1, "_actionInterval": 2)"};
        a.Write("templates/TestImmovable.template.json", Kind("TestImmovable", "Immovable", 3, {immovable}));
        a.Write("templates/TestImmovable1.template.json",
                Kind("TestImmovable1", "Immovable", 1, {immovable}));
        a.Write("templates/TestCrouching.template.json",
                Kind("TestCrouching", "CrouchingHide", 3,
                     {{"CrouchingHideEnemy",
                       R"("_firstActionDelay": 1, "_hidingDuration": 2, "_actionInterval": 1)"}}));
        a.Write(
            "templates/TestMelee.template.json",
            Kind("TestMelee", "Melee", 3, {{"MeleeEnemy", R"("_firstActionDelay": 0.5, "_moveSpeed": 4)"}}));
        // Written out by hand because Kind would add health and core overrides. A first delay of 2
        // s and an interval of 3 s give shots at 2, 5 and 8 s.
        a.Write("templates/TestCannonEnemy.template.json", R"({"template": "Enemies/PlacedBallCannon",
            "overrides": {"": {"components": {"PlacedBallCannon": {"_firstActionDelay": 2, "_actionInterval": 3}}}}})");
    }

    void SetUp() override {
        GameWorld::SetUp();
        playing = &PlayingWindow();
        player = &engine::SceneObject::Create("Player");
        player->SetTag(std::string(game::TagName::PLAYER));
    }

    // The world as a level has it once the player stands at the spawn point.
    void Spawned() {
        // The level must be loaded before the player spawns in it, and the tests start attacks
        // only after both events.
        game::InGameEvents::Trigger(GameEventType::LevelLoaded);
        game::InGameEvents::Trigger(GameEventType::PlayerSpawned);
    }
    // Short frames, so chained waits land within 5 ms of their times.
    void Run(float seconds) {
        // Rounded, not truncated: a quotient such as 0.41 / 0.005 may come out just under 82 in
        // floating point, and cutting it off would lose a frame.
        const int n = static_cast<int>(std::lround(seconds / 0.005f));
        for (int i = 0; i < n; ++i)
            engine.Step(0.005f);
    }
    int Health(game::EnemyCore& e) { return e.GetComponent<game::EnemyHealth>()->CurrentHealth(); }
    // Needs a template with its EnemyCore on the root, since the component is dereferenced
    // unchecked. The route kinds keep theirs on the "Enemy" child and are looked up there instead.
    game::EnemyCore& Thrower(const std::string& name, const Vec3& at) {
        return *Make(name, at).GetComponent<game::EnemyCore>();
    }
    // The bodies of an enemy's ragdoll (not a ball it holds).
    static std::vector<engine::Rigidbody*> RagdollOf(game::EnemyCore& enemy) {
        // The search starts at "Model", so the enemy's main body on the root, whose mass another
        // test reads, is not among the parts.
        std::vector<engine::Rigidbody*> parts =
            enemy.GetTransform().Find("Model")->GetSceneObject().GetComponentsInChildren<engine::Rigidbody>(
                true);
        std::erase_if(parts, [](engine::Rigidbody* b) { return b->GetComponent<Ball>() != nullptr; });
        return parts;
    }
    // A bare object with only a tag and a position, for hits where no ball is involved. It has no
    // collider, so damage comes only from the ApplyDamage call it is passed to.
    engine::Transform& Attacker(const Vec3& at, const std::string& tag = "Untagged") {
        auto& o = engine::SceneObject::Create("Attacker");
        o.SetTag(tag);
        o.GetTransform().SetPosition(at);
        return o.GetTransform();
    }

    game::PlayingWindowHandler* playing = nullptr;
    engine::SceneObject* player = nullptr;
};

// ---------------------------------------------------------------- difficulty

TEST_F(EnemyTest, MultipliersFollowTheClearCountUpToTheirLimits) {
    struct Row {
        int clears;
        float interval, anim, ball;
    };
    // The rows fit one step per clear, counted from clears + 1: the interval and ball factors lose
    // 0.01 a step down to 0.7 and 0.5, and the animation share gains 0.005 up to 0.3. At 29 clears
    // that is 1 - 0.30 = 0.7 and 30 x 0.005 = 0.15. The row of 500 shows that the limits hold far
    // beyond the point where they are reached.
    const Row rows[] = {{0, 0.99f, 0.005f, 0.99f}, {9, 0.9f, 0.05f, 0.9f}, {29, 0.7f, 0.15f, 0.7f},
                        {49, 0.7f, 0.25f, 0.5f},   {59, 0.7f, 0.3f, 0.5f}, {500, 0.7f, 0.3f, 0.5f}};
    for (const Row& r : rows) {
        Data::SetClearCount(r.clears);
        EXPECT_NEAR(EnemyThrow::GetActionIntervalMultiplier(), r.interval, 1e-5f) << r.clears;
        EXPECT_NEAR(EnemyThrow::GetActionAnimSpeedMultiplier(), r.anim, 1e-5f) << r.clears;
        EXPECT_NEAR(EnemyThrow::GetBallSpeedMultiplier(), r.ball, 1e-5f) << r.clears;
    }
}

TEST_F(EnemyTest, ATwentyUnitThrowAtClearCountNineFliesOnePointEightSeconds) {
    Data::SetClearCount(9);
    game::EnemyCore& enemy = Thrower("TestImmovable", {0, 0, 20});
    Spawned();
    // Gives the enemy time to take a ball in its hand before the pointer is fetched. The same ball
    // is then followed through the whole throw.
    Run(0.05f);
    Ball* ball = enemy.GetComponent<EnemyThrow>()->GrabbedBall();
    ASSERT_NE(ball, nullptr);
    enemy.StartAction();
    // -1 stands for "not seen yet". The loop ends on arrival, or after 1200 frames (6 s) if the
    // ball never lands, in which case the check below fails.
    double released = -1, arrived = -1;
    for (int i = 0; i < 1200 && arrived < 0; ++i) {
        engine.Step(0.005f);
        // The release is the first frame on the arc. In that frame the ball is still on it, so the
        // arrival can only be found in a later one.
        if (released < 0 && ball->IsOnArc()) released = engine.GameTime();
        if (released >= 0 && !ball->IsOnArc()) arrived = engine.GameTime();
    }
    // The tolerance is about two frames, one for noticing the release late and one for the
    // arrival.
    EXPECT_NEAR(arrived - released, 1.8, 0.011);
    EXPECT_EQ(ball->Owner(), BallOwner::None);
}

// ---------------------------------------------------------------- the immovable cycle

TEST_F(EnemyTest, ImmovableEnemyThrowsPausesPicksUpAndThrowsAgain) {
    Data::SetClearCount(9);  // pauses x 0.9, motions 5 % faster
    game::EnemyCore& enemy = Thrower("TestImmovable", {0, 0, 10});
    Spawned();
    Run(0.1f);
    // Taken after the warm-up, so the expected delays count from StartAction.
    const double start = engine.GameTime();
    enemy.StartAction();
    // The third throw is due at 1.57 + 2 x 3.225 = 8.02 s, so 9 s is enough for three.
    Run(9.0f);
    std::vector<double> throws = events.TimesOf(GameEventType::EnemyThrowing);
    ASSERT_GE(throws.size(), 3u);
    // 1 s, then the 0.6 s wind-up x 0.95; then 1.8 s, a 0.9 x 0.95 s pick-up and the wind-up.
    EXPECT_NEAR(throws[0] - start, 1.0 + 0.57, 0.02);
    EXPECT_NEAR(throws[1] - throws[0], 1.8 + 0.855 + 0.57, 0.02);
    // The same gap a second time shows that the cycle repeats without drifting.
    EXPECT_NEAR(throws[2] - throws[1], 1.8 + 0.855 + 0.57, 0.02);
}

TEST_F(EnemyTest, HitsDuringTheAttackCancelItAndTheRestartComesOneSecondAfterTheLastHit) {
    struct Case {
        std::vector<float> hits;  // seconds after the start
        float firstThrow;         // seconds after the start
    };
    // The attack begins at 1 s and its wind-up lasts about 0.6 s, so a hit at 1.3 s lands inside
    // it. The restart then comes at 2.3 s, waits its first delay of 1 s and throws at about 3.9 s.
    // A second hit at 1.8 s falls within the wait for the restart and pushes it to 2.8 s, which
    // moves the throw to about 4.4 s.
    const Case cases[] = {
        {{}, 1.0f + 0.594f},                    // clear count 0: a = 0.005
        {{1.3f}, 1.3f + 1.0f + 1.0f + 0.597f},  // hit in the wind-up: cancelled, restarts with its delay
        {{1.3f, 1.8f}, 1.8f + 1.0f + 1.0f + 0.597f},
    };
    for (const Case& c : cases) {
        game::EnemyCore& enemy = Thrower("TestImmovable", {0, 0, 10});
        Spawned();
        Run(0.1f);
        // Both recordings are emptied together, since times belong to events by position. Without
        // this, throws[0] would be the previous case's throw.
        events.events.clear();
        events.times.clear();
        const double start = engine.GameTime();
        enemy.StartAction();
        float at = 0.0f;
        for (float hit : c.hits) {
            // Hit times count from the start, so only the part not yet played is run. The hits
            // must be listed in rising order.
            Run(hit - at);
            at = hit;
            // With three points of health, the two hits at most leave the enemy alive to restart.
            enemy.ApplyDamage(Attacker({0, 1, 0}), 1);
        }
        Run(c.firstThrow + 0.2f - at);
        std::vector<double> throws = events.TimesOf(GameEventType::EnemyThrowing);
        ASSERT_FALSE(throws.empty()) << c.hits.size();
        EXPECT_NEAR(throws[0] - start, c.firstThrow, 0.03) << c.hits.size();
        // Removed at once, so that the next case's enemy stands alone on the same spot and no
        // other throws get into its count.
        engine::DestroyImmediate(enemy.GetSceneObject());
    }
}

TEST_F(EnemyTest, AKillingHitLeavesNoRestartPending) {
    game::EnemyCore& enemy = Thrower("TestImmovable1", {0, 0, 10});
    Spawned();
    Run(0.1f);
    enemy.StartAction();
    // Lands in the wind-up, which runs from 1 s to about 1.6 s.
    Run(1.2f);
    enemy.ApplyDamage(Attacker({0, 1, 0}), 1);
    EXPECT_TRUE(enemy.IsDead());
    // A restart left pending would throw about 2.6 s after the hit, well within this time.
    Run(5.0f);
    EXPECT_EQ(events.Count(GameEventType::EnemyThrowing), 0);
}

TEST_F(EnemyTest, CrouchingEnemyThrowsThenHidesGetsABallStandsAndThrows) {
    Data::SetClearCount(9);
    game::EnemyCore& enemy = Thrower("TestCrouching", {0, 0, 10});
    Spawned();
    Run(0.1f);
    const double start = engine.GameTime();
    enemy.StartAction();
    // The second throw is due at 1.57 + 4.17 = 5.74 s.
    Run(8.0f);
    std::vector<double> throws = events.TimesOf(GameEventType::EnemyThrowing);
    ASSERT_GE(throws.size(), 2u);
    EXPECT_NEAR(throws[0] - start, 1.0 + 0.57, 0.02);
    // Pause 0.9, crouch 0.4, hide 1.8, stand 0.5, wind-up.
    EXPECT_NEAR(throws[1] - throws[0], 0.9 + 0.4 + 1.8 + 0.5 + 0.57, 0.03);
}

// ---------------------------------------------------------------- damage and death

TEST_F(EnemyTest, ThreeHealthEnemyIsHeavyUntilHalfASecondAfterTheHitThatLeavesOne) {
    game::EnemyCore& enemy = Thrower("TestImmovable", {0, 0, 5});
    // One frame is enough for the enemy to have taken on its heavy mass.
    Steps(1);
    auto* body = enemy.GetComponent<engine::Rigidbody>();
    EXPECT_FLOAT_EQ(body->Mass(), 5000.0f);
    enemy.ApplyDamage(Attacker({0, 1, 0}), 1);
    // The second hit leaves one point of health and starts the half second. The checks at 0.45 and
    // 0.55 s lie on either side of it.
    enemy.ApplyDamage(Attacker({0, 1, 0}), 1);
    Run(0.45f);
    EXPECT_FLOAT_EQ(body->Mass(), 5000.0f);
    Run(0.1f);
    EXPECT_FLOAT_EQ(body->Mass(), 1.0f);
    enemy.ApplyDamage(Attacker({0, 1, 0}), 1);
    EXPECT_TRUE(enemy.IsDead());
}

TEST_F(EnemyTest, DeathPushesTheBodyByAttackerAndGrantsOnce) {
    struct Case {
        const char* what;
        // Bounds on the speed away from the attacker (z) and upwards (y). Equal bounds, as for the
        // scaffold, mean that exact speed.
        float kMin, kMax, upMin, upMax;
    };
    const Case cases[] = {{"heavy ball", 20, 30, 5, 13},
                          {"medium ball", 0, 10, 0, 3},
                          {"OilDrum", 2, 5, 5, 13},
                          {"BombDamageArea", 2, 5, 5, 13},
                          {"scaffold", 0, 0, 0, 0}};
    int kills = 0;
    for (const Case& c : cases) {
        // The push is given as a range, so each attacker is tried five times.
        for (int trial = 0; trial < 5; ++trial) {
            // Placed level with the attacker and 5 units straight behind it along +z, so that a
            // sideways speed could only come from a wrong direction.
            game::EnemyCore& enemy = Thrower("TestImmovable1", {0, 5, 5});
            engine::Transform* attacker;
            const std::string what = c.what;
            if (what == "heavy ball" || what == "medium ball") {
                Ball& ball = HeldBall({0, 5, 0}, BallOwner::Player);
                ball.SetWeight(what == "heavy ball" ? BallWeight::Heavy : BallWeight::Medium);
                attacker = &ball.GetTransform();
            } else {
                // The labels double as tags, except "scaffold", which stands for the tag
                // WoodScaffold.
                attacker = &Attacker({0, 5, 0}, what == "scaffold" ? "WoodScaffold" : what);
            }
            enemy.ApplyDamage(*attacker, what == "OilDrum" ? 99 : 1);
            ASSERT_TRUE(enemy.IsDead());
            ++kills;
            // The same push on every part of the falling body.
            std::vector<engine::Rigidbody*> parts = RagdollOf(enemy);
            ASSERT_FALSE(parts.empty());
            // Read right after the hit with no frame in between, so gravity has not yet changed
            // the speed.
            const Vec3 v = parts[0]->Velocity();
            for (engine::Rigidbody* part : parts)
                EXPECT_TRUE(testsupport::Near(part->Velocity(), v, 1e-3f)) << part->GetSceneObject().Name();
            EXPECT_NEAR(v.x, 0.0f, 1e-3f) << what;  // straight away from the attacker along +z
            EXPECT_GE(v.z, c.kMin - 1e-3f) << what;
            EXPECT_LE(v.z, c.kMax + 1e-3f) << what;
            EXPECT_GE(v.y, c.upMin - 1e-3f) << what;
            EXPECT_LE(v.y, c.upMax + 1e-3f) << what;
            engine::DestroyImmediate(enemy.GetSceneObject());
        }
    }
    // Five attackers with five trials each make 25 kills, and at 500 XP each 12500 XP. A death
    // counted twice or missed shows in either total.
    EXPECT_EQ(events.Count(GameEventType::EnemyKilled), kills);
    EXPECT_EQ(playing->TotalRoundXP(), 500 * kills);
}

TEST_F(EnemyTest, DeathTwiceCountsOnceAndLeavesACorpseOutOfItsGroup) {
    auto& group = engine::SceneObject::Create("Phase (0)");
    game::EnemyCore& enemy = Thrower("TestImmovable1", {0, 0, 5});
    // The enemy starts out as the group's only child, so a count of zero later means the corpse
    // has left it.
    enemy.GetTransform().SetParent(&group.GetTransform(), true);
    enemy.Death({});
    // The second call must add no event and no XP, as the two counts below check.
    enemy.Death({});
    EXPECT_EQ(events.Count(GameEventType::EnemyKilled), 1);
    EXPECT_EQ(playing->TotalRoundXP(), 500);
    EXPECT_EQ(group.GetTransform().ChildCount(), 0);
    EXPECT_EQ(enemy.GetSceneObject().Layer(), game::LayerNo::CORPSE);
    // The lock-on target is an object of its own, so its layer has to change along with the
    // root's.
    EXPECT_EQ(enemy.GetLockOnTarget()->GetSceneObject().Layer(), game::LayerNo::CORPSE);
    EXPECT_TRUE(enemy.GetSceneObject().CompareTag("Untagged"));
}

TEST_F(EnemyTest, UnlockingLaterAndRelockingKeepsTheEarlierHide) {
    game::EnemyCore& enemy = Thrower("TestImmovable", {0, 0, 5});
    enemy.OnLocked();
    EXPECT_TRUE(enemy.GetLockOnTarget()->IsLocked());
    enemy.OnUnlocked(false);
    EXPECT_FALSE(enemy.GetLockOnTarget()->IsLocked());
    // The hide is scheduled by the unlock, not by the relock. It is still waiting 0.3 s after it,
    // despite the new lock, and has run by 0.6 s.
    Run(0.3f);
    enemy.OnLocked();
    EXPECT_TRUE(enemy.IsInvoking("HideAimUI"));
    Run(0.3f);
    EXPECT_FALSE(enemy.IsInvoking("HideAimUI"));
}

TEST_F(EnemyTest, AKilledThrowerDropsItsBallWithinAFewTenthsOfASecond) {
    game::EnemyCore& enemy = Thrower("TestImmovable1", {0, 0, 10});
    Spawned();
    Run(0.05f);
    Ball* ball = enemy.GetComponent<EnemyThrow>()->GrabbedBall();
    // Without a ball in the hand the rest would prove nothing, so this is settled before the kill.
    ASSERT_NE(ball, nullptr);
    enemy.Death({});
    // The drop may come a little after the death, but no later than these 82 frames.
    Run(0.41f);
    EXPECT_FALSE(ball->IsHeld());
    EXPECT_EQ(ball->Owner(), BallOwner::None);
}

// ---------------------------------------------------------------- moving kinds

class RouteTest : public EnemyTest {
  protected:
    // The shipped route containers with quick timings and a square route of three points.
    void WriteTestContent(testsupport::TempAssets& a) override {
        // Keeps the base fixture's templates available next to the route ones.
        EnemyTest::WriteTestContent(a);
        for (const std::string kind : {"Patrolling", "RoundTrip"}) {
            // The raw strings need the json delimiter because names such as "Point (0)" contain a
            // bracket followed by a quote, which would end a plain raw string early. The kind is
            // also pasted into the component name, giving PatrollingEnemy or RoundTripEnemy. With
            // the start at the origin the three points complete a square with sides of 4 units.
            a.Write("templates/Test" + kind + ".template.json", R"json({"template": "Enemies/)json" + kind +
                                                                    R"json(", "overrides": {
                "Enemy": {"components": {"EnemyHealth": {"_health": 3}, "EnemyCore": {"_dropBallWhenBallHit": false},
                    ")json" + kind + R"json(Enemy": {"_firstActionDelay": 0.2, "_actionInterval": 0.2,
                                             "_stayTimeAfterThrowing": 0.1, "_moveDurationPerUnit": 0.05}}},
                "CheckPoints/Point (0)": {"transform": {"position": [4, 0, 0]}},
                "CheckPoints/Point (1)": {"transform": {"position": [4, 0, 4]}},
                "CheckPoints/Point (2)": {"transform": {"position": [0, 0, 4]}}}})json");
        }
    }
    // The names of the points the walker heads for, in order, over `seconds`.
    std::vector<std::string> Visits(engine::SceneObject& route, float seconds) {
        auto& walker = route.GetTransform().Find("Enemy")->GetSceneObject();
        walker.GetComponent<game::EnemyCore>()->StartAction();
        std::vector<std::string> visits;
        // A made-up address that is only compared, never followed. Null can't serve as the first
        // value, because null means the walker is heading for its start.
        engine::Transform* last = reinterpret_cast<engine::Transform*>(1);
        for (int i = 0; i < static_cast<int>(seconds / 0.005f); ++i) {
            engine.Step(0.005f);
            engine::Transform* now = nullptr;
            // A walker has one of the two components, so the other lookup leaves `now` as it is.
            if (auto* p = walker.GetComponent<game::PatrollingEnemy>()) now = p->CurrentCheckPoint();
            if (auto* r = walker.GetComponent<game::RoundTripEnemy>()) now = r->CurrentCheckPoint();
            // A change of target is noted once, however many frames it lasts. The second half
            // drops the null seen before the first move: null, null, P0, P1, null is recorded as
            // P0, P1, "start".
            if (now != last && !(last == reinterpret_cast<engine::Transform*>(1) && !now))
                visits.push_back(now ? now->GetSceneObject().Name() : "start");
            last = now;
        }
        return visits;
    }
};

TEST_F(RouteTest, PatrolLoopsAndRoundTripGoesBackAndForth) {
    const std::string p0 = "Point (0)", p1 = "Point (1)", p2 = "Point (2)";
    engine::SceneObject& patrol = Make("TestPatrolling", {0, 0, 10});
    Spawned();
    // The playing time is part of the expectation, as a longer run would add further points. After
    // the last point the patrol returns to its start and begins again at the first.
    EXPECT_EQ(Visits(patrol, 11.0f), (std::vector<std::string>{p0, p1, p2, "start", p0, p1}));
    engine::DestroyImmediate(patrol);
    engine::SceneObject& roundTrip = Make("TestRoundTrip", {0, 0, 10});
    Spawned();
    // The round trip instead turns at the last point and passes the others in reverse before it
    // reaches the start.
    EXPECT_EQ(Visits(roundTrip, 13.0f), (std::vector<std::string>{p0, p1, p2, p1, p0, "start", p0}));
}

TEST_F(RouteTest, RoundTripEnemyStopsWhereItIsWhenHitMidMove) {
    engine::SceneObject& route = Make("TestRoundTrip", {0, 0, 10});
    Spawned();
    auto& walker = route.GetTransform().Find("Enemy")->GetSceneObject();
    auto* core = walker.GetComponent<game::EnemyCore>();
    core->StartAction();
    // The first move starts after the delay, the throw and the stay: about 0.2 + 0.6 + 0.1 s.
    Run(1.0f);
    // Taken in mid-move. A side of the route is 4 units, so a walker that went on to its point
    // would end up well beyond the 0.3 allowed.
    const Vec3 before = walker.GetTransform().Position();
    core->ApplyDamage(Attacker({0, 1, 0}), 1);
    Run(0.5f);
    EXPECT_NEAR(Vec3::Distance(walker.GetTransform().Position(), before), 0.0f, 0.3f);  // stopped on the spot
    Run(0.5f);
    EXPECT_NEAR(Vec3::Distance(walker.GetTransform().Position(), before), 0.0f, 0.3f);
}

TEST_F(RouteTest, DeathTakesTheWholeRouteOutOfThePhaseGroup) {
    auto& group = engine::SceneObject::Create("Phase (0)");
    engine::SceneObject& route = Make("TestPatrolling", {0, 0, 10});
    route.GetTransform().SetParent(&group.GetTransform(), true);
    auto* core = route.GetTransform().Find("Enemy")->GetSceneObject().GetComponent<game::EnemyCore>();
    // Takes all three points of health at once. The hit goes to the figure, yet it is the
    // container around it that has to leave the group.
    core->ApplyDamage(Attacker({0, 1, 0}), 3);
    EXPECT_EQ(group.GetTransform().ChildCount(), 0);
}

// The rig is written inside the test, before Make loads it by name. The jumper finds its
// trampolines through the names listed in its own override.
TEST_F(EnemyTest, JumpingEnemyHopsBetweenTrampolinesAndThrowsInTheLastHighJump) {
    // Three trampolines A, B, C in a row and the jumper on A; two high jumps and three hops a cycle.
    assets.Write("templates/TestJumperRig.template.json", R"({"name": "TestJumperRig", "children": [
        {"name": "A", "transform": {"position": [0, 0, 0]}},
        {"name": "B", "transform": {"position": [4, 0, 0]}},
        {"name": "C", "transform": {"position": [8, 0, 0]}},
        {"template": "Enemies/Jumping", "name": "Jumper", "transform": {"position": [0, 0, 0]},
         "overrides": {"": {"components": {"EnemyHealth": {"_health": 3}, "EnemyCore": {"_dropBallWhenBallHit": false},
             "JumpingEnemy": {"_firstActionDelay": 0.5, "_highJumpPower": 3, "_highJumpNum": 2, "_lowJumpNum": 3,
                              "_usingTrampolines": ["A", "B", "C"]}}}}}]})");
    engine::SceneObject& rig = Make("TestJumperRig", {0, 0, 10});
    Spawned();
    auto& body = rig.GetTransform().Find("Jumper")->GetSceneObject();
    auto* jumping = body.GetComponent<game::JumpingEnemy>();
    body.GetComponent<game::EnemyCore>()->StartAction();
    std::vector<std::string> stands;  // the trampoline it stands on, each time that changes
    std::vector<double> throws;
    // The jumper starts on A, so only later changes are noted and hops on the same trampoline
    // leave no entry.
    std::string on = "A";
    const double start = engine.GameTime();
    // With a cycle of 4.7 s, the third cycle takes off at 0.5 + 2 x 4.7 = 9.9 s. That jump gives
    // the last "C", which is counted before the landing at 11.2 s.
    for (int i = 0; i < static_cast<int>(11.0f / 0.005f); ++i) {
        engine.Step(0.005f);
        std::string now = jumping->CurrentTrampoline()->GetSceneObject().Name();
        if (now != on) stands.push_back(on = now);
    }
    throws = events.TimesOf(GameEventType::EnemyThrowing);
    // A to B, B to C (with a throw), three hops on C, C to A, A to B (throw), hops on B.
    EXPECT_EQ(stands, (std::vector<std::string>{"B", "C", "A", "B", "C"}));
    ASSERT_GE(throws.size(), 2u);
    // The second high jump takes off at 0.5 + 1.3 s; its throw is released 0.2 s in plus the wind-up.
    EXPECT_NEAR(throws[0] - start, 0.5 + 1.3 + 0.2 + 0.597, 0.03);
    // A cycle: two 1.3 s jumps and three 0.7 s hops.
    EXPECT_NEAR(throws[1] - throws[0], 2 * 1.3 + 3 * 0.7, 0.03);
}

TEST_F(EnemyTest, MeleeEnemyWalksAtThePlayerAndFallsTwoSecondsAfterReachingIt) {
    // The player's damage area: a trigger on the dead-area layer around the player.
    auto& area = engine::SceneObject::Create("DeadArea");
    area.SetLayer(game::LayerNo::DEAD_AREA);
    area.GetTransform().SetPosition({0, 1, 0});
    auto& trigger = area.AddComponent<engine::SphereCollider>();
    trigger.SetRadius(1.0f);
    trigger.SetIsTrigger(true);
    game::EnemyCore& enemy = *Make("TestMelee", {0, 0, 10}).GetComponent<game::EnemyCore>();
    Spawned();
    Run(0.1f);
    enemy.StartAction();
    auto* melee = enemy.GetComponent<game::MeleeEnemy>();
    // Just past the first delay of 0.5 s, so the walk has only begun.
    Run(0.6f);
    EXPECT_TRUE(melee->IsWalking());
    EXPECT_LT(enemy.GetTransform().Position().z, 10.0f);
    // 10 units at 4 units/s to a 1.4-unit reach: about 2.15 s of walking, then 2 s more.
    Run(3.0f);
    // 3.6 s after the start: the player was reached at about 2.65 s, and the fall is due at about
    // 4.65 s. The next check comes at 5.1 s.
    EXPECT_FALSE(enemy.IsDead());
    Run(1.5f);
    EXPECT_TRUE(enemy.IsDead());
    // No hit is dealt in this test, yet the fall counts as a kill and grants the same XP.
    EXPECT_EQ(events.Count(GameEventType::EnemyKilled), 1);
    EXPECT_EQ(playing->TotalRoundXP(), 500);
}

TEST_F(EnemyTest, PlacedCannonFiresAtTwoFiveAndEightSecondsWhateverTheClearCount) {
    // At 40 clears the interval factor is at its limit of 0.7, so a cannon that followed it would
    // fire every 2.1 s instead of every 3 s.
    Data::SetClearCount(40);
    auto& cannonObject = Make("TestCannonEnemy", {0, 0, 15});
    Spawned();
    Run(0.05f);
    auto* cannon = cannonObject.GetComponent<game::PlacedBallCannon>();
    const double start = engine.GameTime();
    // The routine is stored in the cannon's own slot, so the cannon and not the test holds on to
    // it.
    cannon->ShootingRoutine() = cannon->StartRoutine(cannon->StartShooting());
    std::vector<double> shots;
    Ball* loaded = cannon->LoadedBall();
    Ball* first = nullptr;
    double firstLanded = -1;
    for (int i = 0; i < static_cast<int>(9.0f / 0.005f); ++i) {
        engine.Step(0.005f);
        // A shot is recognised by the loaded ball changing. The ball that was loaded until then is
        // the one fired, and the first such ball is followed until it lands.
        if (cannon->LoadedBall() != loaded) {
            shots.push_back(engine.GameTime() - start);
            if (!first) first = loaded;
            loaded = cannon->LoadedBall();
        }
        // Checked from the very frame of the shot, so the ball has to be on its arc by then, or it
        // would count as landed at once.
        if (first && firstLanded < 0 && !first->IsOnArc()) firstLanded = engine.GameTime() - start;
    }
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_NEAR(shots[0], 2.0, 0.01);
    EXPECT_NEAR(shots[1], 5.0, 0.01);
    EXPECT_NEAR(shots[2], 8.0, 0.01);
    // 15 units x 0.09 s, not sped up by progress.
    EXPECT_NEAR(firstLanded - shots[0], 1.35, 0.02);
    EXPECT_EQ(events.Count(GameEventType::EnemyThrowing), 0);  // cannons are not throwers

    game::InGameEvents::Trigger(GameEventType::PlayerDeath);  // stops shooting
    // The next shot would be due at 11 s, 2 s into this wait, so an unchanged loaded ball shows
    // that the shooting has stopped.
    Run(4.0f);
    EXPECT_EQ(cannon->LoadedBall(), loaded);
}

}  // namespace
