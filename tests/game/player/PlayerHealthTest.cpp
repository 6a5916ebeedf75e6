// The player's body and what a hit does: who can hurt it and when, the events and feedback of a
// hit, the health bar's slide and colours, and the screen's flash and dying overlay.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/SoundEffects.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/services/Haptics.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/data/Data.h"
#include "game/level/LevelManager.h"
#include "game/player/DeadArea.h"
#include "game/player/PlayerDamageEffect.h"
#include "game/player/PlayerHealthBar.h"
#include "tests/support/Expectations.h"
#include "tests/support/GameWorld.h"

using engine::Vec3;
using game::Ball;
using game::BallOwner;
using game::GameEventType;
using Events = std::vector<GameEventType>;

namespace {

// The same three colours as in the TestHealthBar template below, with full alpha added; a change
// there has to be made here too.
const engine::Rgba GOOD{0, 1, 0, 1}, WARN{1, 1, 0, 1}, DANGER{1, 0, 0, 1};

// Level builds the bar, the effect and the body, and then BallAtTheBody or EnemyWalksIn brings a
// hit. Hits count only while a phase runs, so a test has to trigger PhaseStarted itself before it
// can expect damage.
class PlayerHealthTest : public testsupport::GameWorld {
  protected:
    void WriteTestContent(testsupport::TempAssets& a) override {
        // The body as the player carries it: a trigger under the player's kinematic body.
        a.Write("templates/TestBody.template.json", R"({
            "name": "TestBody", "layer": "Player",
            "components": [{"type": "Rigidbody", "_kinematic": true}],
            "children": [{"name": "DeadArea", "layer": "DeadArea", "transform": {"position": [0, 1, 0]},
                          "components": [{"type": "BoxCollider", "_isTrigger": true, "_size": [1.6, 2, 1.6]},
                                         {"type": "DeadArea"}]}]})");
        a.Write("templates/TestHealthBar.template.json", R"({
            "name": "TestHealthBar", "tag": "PlayerHealthBar",
            "components": [{"type": "PlayerHealthBar", "_goodStateColor": [0, 1, 0], "_warnStateColor": [1, 1, 0],
                            "_dangerousStateColor": [1, 0, 0], "_barValueImage": "Fill"}],
            "children": [{"name": "Fill", "components": [{"type": "Image", "_fillMethod": "Horizontal"}]}]})");
        a.Write("templates/TestDamageEffect.template.json", R"({
            "name": "TestDamageEffect",
            "components": [{"type": "PlayerDamageEffect", "_effectImage": "Flash", "_dyingEffect": "Dying"}],
            "children": [{"name": "Flash", "components": [{"type": "CanvasGroup"}]},
                         {"name": "Dying", "components": [{"type": "CanvasGroup"}]}]})");
    }

    // A level's flags for the clear count, the bar, the flash and the body, in the order the
    // main scene makes them (the window before the player).
    void Level(int clears) {
        game::Data::SetClearCount(clears);
        engine::SceneObject::Create("Level").AddComponent<game::LevelManager>();
        bar = Make("TestHealthBar", {0, 0, 0}).GetComponent<game::PlayerHealthBar>();
        effect = &Make("TestDamageEffect", {0, 0, 0});
        // Made after the bar, because the body hides the bar as it is made and so needs it to be
        // there already.
        body = Make("TestBody", {0, 0, 0})
                   .GetTransform()
                   .Find("DeadArea")
                   ->GetSceneObject()
                   .GetComponent<game::DeadArea>();
        engine::SoundEffects::ClearPlayedNames();
        Steps(2);
        // Whatever was announced during the setup is dropped, since some tests compare the
        // complete event list.
        events.events.clear();
    }
    Ball& BallAtTheBody(BallOwner owner) {
        Ball& ball = HeldBall({0, 1, 6}, owner);
        // Aimed at a point 6 units behind the body, so the ball flies right through the trigger
        // box, which reaches from z -0.8 to 0.8, instead of ending its flight inside it.
        ball.Fire({0, 1, -6}, 1.0f);
        ball.Body()->SetUseGravity(false);
        Seconds(0.8f);
        return ball;
    }
    game::EnemyCore& EnemyWalksIn() {
        // Starts at z 4, clear of the box, and is then moved to z 0.5, inside it. The enemy
        // therefore enters the trigger while the world is running, and the last three frames let
        // the contact be reported.
        game::EnemyCore& enemy = Enemy({0, 0, 4});
        Steps(2);
        enemy.GetTransform().SetPosition({0, 0, 0.5f});
        Steps(3);
        return enemy;
    }
    // Everything the case made, so the next one starts from an empty world.
    void Clear() {
        // Running tweens may still be driving the bar or the overlays, so they are stopped before
        // those objects are destroyed.
        engine::Tweens::KillAll();
        for (auto& scene : engine.AllScenes()) {
            // Works on a copy of the list, because destroying a root changes the scene's own list
            // during the loop.
            std::vector<engine::SceneObject*> roots(scene->RootObjects().begin(), scene->RootObjects().end());
            for (engine::SceneObject* root : roots)
                engine::DestroyImmediate(*root);
        }
        Steps(1);
    }
    int Heavy() {
        int n = 0;
        for (auto& p : engine.GetSystem<engine::Haptics>().Pulses())
            n += p.kind == engine::HapticKind::HeavyImpact;
        return n;
    }
    engine::CanvasGroup& Group(const char* name) {
        return *effect->GetTransform().Find(name)->GetSceneObject().GetComponent<engine::CanvasGroup>();
    }

    game::PlayerHealthBar* bar = nullptr;
    engine::SceneObject* effect = nullptr;
    game::DeadArea* body = nullptr;
};

TEST_F(PlayerHealthTest, WhatReachesTheBodyDuringAPhase) {
    // The body has one health, so a single hit brings the damage and the death together, in this
    // order. An enemy's touch gives the same list without the ball's collision.
    const Events hurt{GameEventType::PlayerCollidedBall, GameEventType::PlayerDamaged,
                      GameEventType::PlayerDeath};
    struct Case {
        const char* what;
        int clears;  // 0 and 4 are tutorial levels
        BallOwner owner;
        bool enemyBody;  // an enemy walks in instead of a ball
        Events expected;
    };
    const Case cases[] = {
        {"an enemy's ball", 2, BallOwner::Enemy, false, hurt},
        {"an enemy's ball in a tutorial", 0, BallOwner::Enemy, false, {GameEventType::PlayerCollidedBall}},
        {"an enemy's ball in a reflect tutorial",
         4,
         BallOwner::Enemy,
         false,
         {GameEventType::PlayerCollidedBall}},
        {"the player's own ball", 2, BallOwner::Player, false, {}},
        {"a ball of nobody's", 2, BallOwner::None, false, {}},
        {"an enemy", 2, BallOwner::None, true, {GameEventType::PlayerDamaged, GameEventType::PlayerDeath}},
        {"an enemy in a tutorial", 0, BallOwner::None, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level(c.clears);
        engine.GetSystem<engine::Haptics>().ClearPulses();
        // Triggered before the events are cleared; otherwise PhaseStarted itself would stand in
        // the list compared below.
        game::InGameEvents::Trigger(GameEventType::PhaseStarted);
        events.events.clear();
        if (c.enemyBody)
            EnemyWalksIn();
        else
            BallAtTheBody(c.owner);
        // The whole list is compared, so an extra event or a changed order fails as well as a
        // missing one.
        EXPECT_EQ(events.events, c.expected);
        // The outcome is read from the last expected event. A tutorial ball ends with
        // PlayerCollidedBall, so the player lives with health 1; the empty check guards back() for
        // cases that expect nothing.
        const bool dead = !c.expected.empty() && c.expected.back() == GameEventType::PlayerDeath;
        EXPECT_EQ(body->CurrentHealth(), dead ? 0 : 1);
        EXPECT_EQ(Heavy(), dead ? 1 : 0);
        // The hit sound belongs to balls: an enemy walking in kills with the heavy pulse but in
        // silence.
        const bool sound = dead && !c.enemyBody;
        EXPECT_EQ(engine::SoundEffects::PlayedNames(),
                  sound ? std::vector<std::string>{game::DeadArea::HIT_SOUND} : std::vector<std::string>{});
        EXPECT_EQ(body->BodyCollider()->Enabled(), !dead) << "a dead player's body is off for good";
        Clear();
    }
}

TEST_F(PlayerHealthTest, NothingHurtsBeforeTheFirstPhaseBetweenPhasesOrAfterTheWin) {
    Level(2);
    BallAtTheBody(BallOwner::Enemy);
    // The enemy is removed at once, so it is not still standing in the body when a phase starts
    // below.
    engine::DestroyImmediate(EnemyWalksIn().GetSceneObject());
    EXPECT_EQ(events.Count(GameEventType::PlayerCollidedBall) + events.Count(GameEventType::PlayerDamaged), 0)
        << "before the first phase";
    // In both rounds a phase is opened first and then closed, so it is the closing event that has
    // to stop the damage.
    for (GameEventType off : {GameEventType::PhaseEnded, GameEventType::GameClear}) {
        game::InGameEvents::Trigger(GameEventType::PhaseStarted);
        game::InGameEvents::Trigger(off);
        BallAtTheBody(BallOwner::Enemy);
        EXPECT_EQ(events.Count(GameEventType::PlayerDamaged), 0) << game::GameEventTypeName(off);
    }
    EXPECT_EQ(body->CurrentHealth(), 1);

    // A dead player stays out of reach even if another phase starts.
    game::InGameEvents::Trigger(GameEventType::PhaseStarted);
    // The phase started after the win makes the body vulnerable again, so this ball kills.
    BallAtTheBody(BallOwner::Enemy);
    ASSERT_EQ(events.Count(GameEventType::PlayerDeath), 1);
    game::InGameEvents::Trigger(GameEventType::PhaseStarted);
    BallAtTheBody(BallOwner::Enemy);
    // Still one, although a second ball was sent through: the collider went off with the death, so
    // the ball is not even noticed. It also shows that no ball was counted in the closed phases
    // above.
    EXPECT_EQ(events.Count(GameEventType::PlayerCollidedBall), 1);
    EXPECT_EQ(body->CurrentHealth(), 0);
}

TEST_F(PlayerHealthTest, TheBarIsHiddenAtTheStartAndSlidesToTheColourOfWhatIsLeft) {
    Level(2);
    EXPECT_FALSE(bar->GetSceneObject().ActiveSelf()) << "the body hides the bar when it is made";
    engine::Image& fill = *bar->BarValueImage();
    EXPECT_FLOAT_EQ(fill.FillAmount(), 1.0f);
    struct Case {
        float value;
        engine::Rgba colour;
    };
    // 0.8 is still good while 0.7 already warns, so the colour changes between those two; likewise
    // 0.6 warns and 0.3 is dangerous.
    for (Case c :
         {Case{0.9f, GOOD}, Case{0.8f, GOOD}, Case{0.7f, WARN}, Case{0.6f, WARN}, Case{0.3f, DANGER}}) {
        SCOPED_TRACE(c.value);
        // Fills the bar and waits for that slide to end, so each case starts its own slide from 1.
        bar->SetBarValue(1.0f);
        Seconds(0.5f);
        bar->SetBarValue(c.value);
        Seconds(0.2f);
        // Read 0.2 s into the slide; with the 0.3 s that follow, the bar has had half a second and
        // must stand exactly at its value.
        EXPECT_GT(fill.FillAmount(), c.value) << "still sliding";
        Seconds(0.3f);
        EXPECT_FLOAT_EQ(fill.FillAmount(), c.value);
        EXPECT_TRUE(testsupport::Near(fill.Color(), c.colour));
        EXPECT_TRUE(fill.GetSceneObject().ActiveSelf());
    }
    // A new value takes over from the slide in progress; an empty bar hides itself.
    bar->SetBarValue(0.9f);
    // Interrupts the slide to 0.9 after 0.1 s, so the final 0 shows that the older slide does not
    // pull the bar back.
    Seconds(0.1f);
    bar->SetBarValue(0.0f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(fill.FillAmount(), 0.0f);
    EXPECT_TRUE(testsupport::Near(fill.Color(), DANGER));
    EXPECT_FALSE(fill.GetSceneObject().ActiveSelf());
}

TEST_F(PlayerHealthTest, AFatalHitFlashesTheScreenAndNeverStartsTheDyingPulse) {
    Level(2);
    engine::CanvasGroup& flash = Group("Flash");
    engine::CanvasGroup& dying = Group("Dying");
    EXPECT_FLOAT_EQ(flash.Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(dying.Alpha(), 0.0f);
    game::InGameEvents::Trigger(GameEventType::PhaseStarted);
    // Fired from closer than in BallAtTheBody and stepped by hand, because that helper's fixed 0.8
    // s wait would outlast the half-second flash.
    Ball& ball = HeldBall({0, 1, 2.5f}, BallOwner::Enemy);
    ball.Fire({0, 1, -6}, 1.0f);
    ball.Body()->SetUseGravity(false);
    float peak = 0.0f;
    // Stops on the frame of the death, so the flash is read while it is still almost full. The
    // limit of 60 frames ends the loop if the hit never comes.
    for (int i = 0; i < 60 && events.Count(GameEventType::PlayerDeath) == 0; ++i)
        Steps(1);
    ASSERT_EQ(events.Count(GameEventType::PlayerDeath), 1);
    EXPECT_GT(flash.Alpha(), 0.9f) << "full at the hit, fading from there";
    // 40 frames are 0.8 s, longer than the fade. Keeping the highest alpha would reveal even a
    // short pulse that had ended by the last frame.
    for (int i = 0; i < 40; ++i) {
        Steps(1);
        peak = std::max(peak, dying.Alpha());
    }
    EXPECT_FLOAT_EQ(flash.Alpha(), 0.0f) << "faded out in half a second";
    EXPECT_FLOAT_EQ(peak, 0.0f);

    // A hit the player lives through keeps the overlay pulsing between 0 and 0.4.
    game::InGameEvents::Trigger(GameEventType::PlayerDamaged);
    // The event was sent without a PlayerDeath after it, which is what a survived hit looks like
    // to the effect. Half a second takes the overlay up to 0.4 and the next half takes it back to
    // 0.
    Seconds(0.5f);
    EXPECT_NEAR(dying.Alpha(), game::PlayerDamageEffect::DYING_ALPHA, 1e-3f);
    Seconds(0.5f);
    EXPECT_NEAR(dying.Alpha(), 0.0f, 1e-3f);
    Seconds(0.25f);
    // A quarter of a second into the next cycle the alpha is rising again, so the pulse repeats
    // and did not just play once.
    EXPECT_GT(dying.Alpha(), 0.05f);
}

}  // namespace
