// The tutorial hints on the shipped first, second and fifth levels: when the game is held still,
// which hint shows, and that a held game is let go again.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/Camera.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/ball/Ball.h"
#include "game/core/InGameEvents.h"
#include "game/core/TagName.h"
#include "game/data/Data.h"
#include "game/level/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/player/LockOnTarget.h"
#include "game/ui/TutorialWindowHandler.h"
#include "tests/game/ui/WindowTest.h"

using engine::Vec3;
using game::Data;
using game::GameEventType;
using game::InGameEvents;

namespace {

class TutorialTest : public windowtest::WindowTest {
  protected:
    game::TutorialWindowHandler& Tutorial() {
        return W().Window<game::TutorialWindowHandler>("TutorialWindow");
    }
    float TimeScale() { return engine->TimeScale(); }
    Vec3 PlayerAt() {
        return engine::SceneObject::FindWithTag(game::TagName::PLAYER)->GetTransform().Position();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Step(1.0f / 60.0f);
    }
};

TEST_F(TutorialTest, TheThrowTutorialHoldsTheGameUntilAFingerIsDownThenAsksForTheRelease) {
    ASSERT_TRUE(W().EnterMain());
    ASSERT_TRUE(game::LevelManager::IsThrowTutorial());
    EXPECT_TRUE(W().Shown("TutorialWindow")) << "shown from the level's load";
    W().AddTarget({0, 1.2f, 12});
    W().Press();  // starts the level and stays down
    InGameEvents::Trigger(GameEventType::EnemyThrowing);
    Frames(2);
    EXPECT_EQ(TimeScale(), 1.0f) << "a finger already down catches the ball as it comes";
    EXPECT_FALSE(Tutorial().IsHoldHintShown());

    W().Release();
    Frames(1);
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_TRUE(Tutorial().IsHoldHintShown());
    const double frozenAt = engine->GameTime();
    W().Seconds(0.5f);
    EXPECT_EQ(engine->GameTime(), frozenAt) << "the game waits for the finger";

    W().Press();
    Frames(1);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(Tutorial().IsHoldHintShown());
    InGameEvents::Trigger(GameEventType::BallCaught);
    Frames(1);
    EXPECT_TRUE(Tutorial().IsReleaseHintShown());
    W().Release();
    Frames(1);
    EXPECT_EQ(TimeScale(), 1.0f) << "a caught ball is no longer on its way";
    InGameEvents::Trigger(GameEventType::BallWillThrow);
    Frames(1);
    EXPECT_FALSE(Tutorial().IsReleaseHintShown());

    // Held still again, and the phase ends with that ball in the air: the body takes no ball
    // between phases, so the walk is not held for it.
    InGameEvents::Trigger(GameEventType::EnemyThrowing);
    Frames(2);
    ASSERT_EQ(TimeScale(), 0.0f);
    InGameEvents::Trigger(GameEventType::PhaseEnded);
    Frames(2);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(Tutorial().IsHoldHintShown());

    // Held still again, then the play is left: whatever comes next is not frozen.
    InGameEvents::Trigger(GameEventType::EnemyThrowing);
    Frames(2);
    ASSERT_EQ(TimeScale(), 0.0f);
    game::GameManager::ReloadMainScene();
    ASSERT_TRUE(W().UntilReloaded());
    EXPECT_EQ(TimeScale(), 1.0f);

    // Held still in the new play, which is won with that ball still in the air: the result must
    // not wait for a finger.
    W().Tap();
    InGameEvents::Trigger(GameEventType::EnemyThrowing);
    Frames(2);
    ASSERT_EQ(TimeScale(), 0.0f);
    InGameEvents::Trigger(GameEventType::GameClear);
    Frames(2);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(Tutorial().IsHoldHintShown());
}

TEST_F(TutorialTest, TheReflectTutorialWaitsOnlyForACloseBallAheadAndStopsAfterTheFirstReflection) {
    Data::SetClearCount(4);
    ASSERT_TRUE(W().EnterMain());
    ASSERT_TRUE(game::LevelManager::IsReflectTutorial());
    W().AddTarget({0, 1.2f, 16});
    W().Tap();
    InGameEvents::Trigger(GameEventType::BallCaught);
    struct Case {
        const char* what;
        Vec3 offset;  // from the player
        bool waits;
    } cases[] = {
        {"behind the player", {0.5f, 1.5f, -3}, false},
        {"12 units ahead", {0, 0, 12}, false},
        {"far ahead and to the side", {9, 1.5f, 9}, false},
        {"close ahead but still in an enemy's hand", {0.8f, 1.6f, 6}, false},
        {"close ahead", {0.8f, 1.6f, 6}, true},
    };
    game::Ball* close = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game::Ball& ball = W().AddEnemyBall(PlayerAt() + c.offset);
        if (!c.waits && std::string(c.what).find("hand") != std::string::npos) ball.Grabbed();
        Frames(2);
        EXPECT_EQ(Tutorial().IsReflectHintShown(), c.waits);
        EXPECT_EQ(TimeScale(), c.waits ? 0.0f : 1.0f);
        if (c.waits) {
            close = &ball;
            break;
        }
        engine::DestroyImmediate(ball.GetSceneObject());
    }
    ASSERT_NE(close, nullptr);

    // The finger on the circle over the ball lets the game go on; lifted, it waits again.
    const Vec3 onScreen = engine::Camera::Main()->WorldToScreenPoint(close->GetTransform().Position());
    const float x = onScreen.x / engine::Screen::Width(), y = onScreen.y / engine::Screen::Height();
    W().Press(x, y);
    Frames(2);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(Tutorial().IsReflectHintShown());
    W().Release(x, y);
    Frames(2);
    EXPECT_EQ(TimeScale(), 0.0f);

    // After the first reflection the hint never comes back in this play.
    InGameEvents::Trigger(GameEventType::BallReflected);
    Frames(2);
    EXPECT_EQ(TimeScale(), 1.0f);
    W().AddEnemyBall(PlayerAt() + Vec3(-0.5f, 1.5f, 5));
    W().Seconds(0.3f);
    EXPECT_FALSE(Tutorial().IsReflectHintShown());
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(TutorialTest, TheAimTutorialPointsAtTheFirstEnemyUntilItIsLocked) {
    Data::SetClearCount(1);
    ASSERT_TRUE(W().EnterMain());
    ASSERT_TRUE(game::LevelManager::IsAimTutorial());
    // The level's first enemy, as the hint finds it.
    engine::SceneObject* first = engine::SceneObject::FindWithTag(game::TagName::LOCK_ON_TARGET);
    ASSERT_NE(first, nullptr);
    game::LockOnTarget& target = *first->GetComponent<game::LockOnTarget>();
    W().Tap();
    Frames(1);
    EXPECT_FALSE(Tutorial().IsLockOnHintShown()) << "nothing to aim before a ball is held";
    // The circle stands over the enemy (placed when the level started; the view has moved a
    // little since, the circle is 130 pixels across).
    const Vec3 enemy = engine::Camera::Main()->WorldToScreenPoint(target.GetTransform().Position());
    const engine::Vec2 circle = W().ScreenPointOf("TutorialWindow/SafeArea/LockOn/Circle");
    EXPECT_NEAR(circle.x, enemy.x, 8.0f);
    EXPECT_NEAR(circle.y, enemy.y, 8.0f);

    InGameEvents::Trigger(GameEventType::BallCaught);
    struct Step {
        bool locked;
        bool lockOnHint, releaseHint;
    } steps[] = {{false, true, false}, {true, false, true}, {false, true, false}};
    for (const Step& s : steps) {
        target.SetIsLocked(s.locked);
        Frames(1);
        EXPECT_EQ(Tutorial().IsLockOnHintShown(), s.lockOnHint) << s.locked;
        EXPECT_EQ(Tutorial().IsReleaseHintShown(), s.releaseHint) << s.locked;
        EXPECT_EQ(TimeScale(), 1.0f);
    }
}

TEST_F(TutorialTest, OnlyTheThrowAndReflectTutorialsEverHoldTheGame) {
    // The aim tutorial (clear count 1) and a level that is no tutorial (2), in the moments that
    // hold the other two: a ball on its way with no finger down, a close ball ahead of a held one.
    for (int clears : {1, 2}) {
        SCOPED_TRACE(clears);
        Data::SetClearCount(clears);
        Data::SetCurrentLevel("");
        Fresh();
        ASSERT_TRUE(W().EnterMain());
        W().AddTarget({0, 1.2f, 12});
        W().Tap();
        InGameEvents::Trigger(GameEventType::EnemyThrowing);
        InGameEvents::Trigger(GameEventType::BallCaught);
        W().AddEnemyBall(PlayerAt() + Vec3(0.5f, 1.5f, 5));
        W().Seconds(0.3f);
        EXPECT_EQ(TimeScale(), 1.0f);
        EXPECT_FALSE(Tutorial().IsHoldHintShown());
        EXPECT_FALSE(Tutorial().IsReflectHintShown());
    }
}

}  // namespace
