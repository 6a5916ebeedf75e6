/*
 * Covers the life of a single tween: start, delay, loops, pause, rewind, completion and kill,
 * along with value types, transform targets and handles that outlive their tween. Tests create a
 * tween, chain its settings before the first update, then advance the engine and check the value
 * and the handle's state. Scalar cases animate a Gauge component through FloatTween, the others a
 * Transform. Callback order is recorded in the fixture's journal. Tests that go through a table
 * build a new engine per row, so no time or tween carries over.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using tweentest::TweenFixture;

namespace {
// A float owned by a scene object, tweened through a getter/setter pair.
struct Gauge : Component {
    float value = 0.0f;
    int count = 0;
    // The three colour channels differ, so a fade that mixed them up or wrote to one of them would
    // show.
    Rgba colour{0.2f, 0.4f, 0.6f, 1.0f};
};

// Tweens the gauge's value from whatever it holds when the tween starts. The lambdas keep a
// reference to the component, so it has to stay alive while the tween runs; passing it as the
// target ties the two together. The handle is returned for further settings.
Tween FloatTween(Gauge& g, float to, float duration) {
    return Tweens::To(
        g, [&g] { return g.value; }, [&g](float v) { g.value = v; }, to, duration);
}
}  // namespace

class TweenBasics : public TweenFixture {};

TEST_F(TweenBasics, DefaultEaseIsOutQuadAndIsAProjectSetting) {
    auto& g = SceneObject::Create("g").AddComponent<Gauge>();
    EXPECT_EQ(Tweens::DefaultEase(), Ease::OutQuad);
    FloatTween(g, 10.0f, 1.0f);
    Run(0.5);
    EXPECT_NEAR(g.value, 7.5f, 1e-3f);  // OutQuad(0.5) = 0.75

    auto& h = SceneObject::Create("h").AddComponent<Gauge>();
    // Set before the second tween is created and without an ease on that tween, so the new default
    // is the only thing that can turn 7.5 into 2.5.
    Tweens::SetDefaultEase(Ease::InQuad);
    FloatTween(h, 10.0f, 1.0f);
    Run(0.5);
    EXPECT_NEAR(h.value, 2.5f, 1e-3f);  // InQuad(0.5) = 0.25
}

TEST_F(TweenBasics, StartValuesAreTakenWhenTheDelayEnds) {
    Transform& t = MakeTransform();
    Tweens::Move(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Run(0.25);
    EXPECT_TRUE(testsupport::Near(t.Position(), {0, 0, 0}, 1e-3f));
    t.SetPosition({6, 0, 0});  // moved while the tween waits
    // This brings the total to 1 s, half of it spent moving. The move goes from 6 to 10, so it is
    // at 8; a start value taken at creation would give 5.
    Run(0.25 + 0.5);
    EXPECT_TRUE(testsupport::Near(t.Position(), {8, 0, 0}, 1e-3f));
    Run(0.5);
    EXPECT_TRUE(testsupport::Near(t.Position(), {10, 0, 0}, 1e-3f));
}

TEST_F(TweenBasics, ZeroDurationStartsAndCompletesOnTheNextUpdateStartFirst) {
    auto& g = SceneObject::Create("g").AddComponent<Gauge>();
    FloatTween(g, 3.0f, 0.0f).OnStart([this] { journal.push_back("start"); }).OnComplete([this] {
        journal.push_back("complete");
    });
    // Creating a tween runs nothing, not even one of zero length. This leaves the caller time to
    // chain settings and callbacks.
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(g.value, 0.0f);
    engine.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "complete"}));
    EXPECT_EQ(g.value, 3.0f);
    // A further step must not call anything again.
    engine.Step();
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(TweenBasics, LoopsTable) {
    // Linear 0 -> 10 over 1 s, two rounds.
    struct Case {
        LoopType type;
        // Seconds from the start, with both rounds over at 2 s. At 1.25 s a yoyo is a quarter of
        // the way back, at 7.5, while a restart is a quarter into its second round, at 2.5. The 3
        // s rows check that the final value stays put.
        double at;
        float expected;
    } cases[] = {
        {LoopType::Yoyo, 0.5, 5.0f},     {LoopType::Yoyo, 1.25, 7.5f},    {LoopType::Yoyo, 1.5, 5.0f},
        {LoopType::Yoyo, 2.0, 0.0f},     {LoopType::Yoyo, 3.0, 0.0f},     {LoopType::Restart, 1.25, 2.5f},
        {LoopType::Restart, 2.0, 10.0f}, {LoopType::Restart, 3.0, 10.0f},
    };
    for (const Case& c : cases) {
        Engine local;
        auto& g = SceneObject::Create("g").AddComponent<Gauge>();
        bool completed = false;
        Tween tw =
            FloatTween(g, 10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2, c.type).OnComplete([&completed] {
                completed = true;
            });
        // Rounding matters here: a product that lands just below a whole number would lose a frame
        // if it were truncated.
        local.RunFrames(static_cast<int>(std::lround(c.at * 60.0)));
        EXPECT_NEAR(g.value, c.expected, 1e-3f) << "loop type " << static_cast<int>(c.type) << " at " << c.at;
        EXPECT_EQ(completed, c.at >= 2.0) << c.at;
        // A tween is removed in the update that completes it, so its handle turns inactive at
        // exactly 2 s.
        EXPECT_EQ(tw.IsActive(), c.at < 2.0) << c.at;
    }
}

TEST_F(TweenBasics, AYoyoPairEndsExactlyAtTheStartValue) {
    Transform& t = MakeTransform();
    t.SetLocalPosition({0.3f, 1.7f, -2.1f});
    Tweens::MoveLocal(t, t.LocalPosition() + Vec3(0, -0.1f, -0.7f), 0.2f)
        .SetEase(Ease::OutQuart)
        .SetLoops(2, LoopType::Yoyo);
    Run(0.5);
    // Compared without tolerance. Adding the offset and taking it off again could miss these
    // decimals by a rounding error, so the way back has to end on the stored start value.
    EXPECT_EQ(t.LocalPosition(), Vec3(0.3f, 1.7f, -2.1f));
}

TEST_F(TweenBasics, EndlessLoopsNeverComplete) {
    auto& g = SceneObject::Create("g").AddComponent<Gauge>();
    Tween tw = FloatTween(g, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    // 10.25 s is twenty and a half rounds of 0.5 s. Twenty are complete, and the next one runs
    // forward again, so the value is halfway up.
    Run(10.25);
    EXPECT_TRUE(tw.IsActive());
    EXPECT_NEAR(g.value, 0.5f, 1e-3f);
    EXPECT_EQ(tw.CompletedLoops(), 20);
    tw.Complete();  // cannot complete: left where it is
    EXPECT_TRUE(tw.IsActive());
    EXPECT_NEAR(g.value, 0.5f, 1e-3f);
}

TEST_F(TweenBasics, RewindRestoresTheStartValueAndTheDelay) {
    Transform& t = MakeTransform();
    Tween tw = Tweens::Move(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Run(1.0);
    EXPECT_TRUE(testsupport::Near(t.Position(), {5, 0, 0}, 1e-3f));

    // The rewind writes the start value at once, without waiting for an update, and returns how
    // many tweens it touched.
    EXPECT_EQ(Tweens::Rewind(t), 1);
    EXPECT_TRUE(testsupport::Near(t.Position(), {0, 0, 0}, 1e-3f));
    EXPECT_TRUE(tw.IsActive());
    EXPECT_FALSE(tw.IsPlaying());
    Run(1.0);
    EXPECT_TRUE(testsupport::Near(t.Position(), {0, 0, 0}, 1e-3f));  // rewound tweens stay paused

    // From here the full 0.5 s delay runs again before any movement, then half of the move brings
    // it to 5.
    tw.Play();
    Run(0.5);
    EXPECT_TRUE(testsupport::Near(t.Position(), {0, 0, 0}, 1e-3f));  // waits its delay again
    Run(0.5);
    EXPECT_TRUE(testsupport::Near(t.Position(), {5, 0, 0}, 1e-3f));

    // Without the delay it picks up at once.
    tw.Rewind(false);
    // Rewinding pauses the tween with or without its delay, so it still has to be told to play.
    tw.Play();
    Run(0.5);
    EXPECT_TRUE(testsupport::Near(t.Position(), {5, 0, 0}, 1e-3f));
}

TEST_F(TweenBasics, RestartReplaysFromTheSameStartValues) {
    Transform& t = MakeTransform();
    t.SetPosition({1, 0, 0});
    // Without this the tween would be removed on completion and there would be nothing left to
    // restart.
    Tween tw = Tweens::Move(t, {3, 0, 0}, 1.0f).SetEase(Ease::Linear).SetAutoKill(false);
    Run(1.0);
    EXPECT_TRUE(tw.IsComplete());
    EXPECT_FALSE(tw.IsPlaying());
    EXPECT_TRUE(testsupport::Near(t.Position(), {3, 0, 0}, 1e-3f));
    // The position returns to 1 immediately and the tween plays on without a call to Play. The
    // start value is the one from the first run, not the 3 it had reached, so halfway is 2.
    tw.Restart();
    EXPECT_TRUE(testsupport::Near(t.Position(), {1, 0, 0}, 1e-3f));
    Run(0.5);
    EXPECT_TRUE(testsupport::Near(t.Position(), {2, 0, 0}, 1e-3f));
}

TEST_F(TweenBasics, KillByTargetAffectsOnlyThatTarget) {
    Transform& a = MakeTransform("a");
    Transform& b = MakeTransform("b");
    Tween ta = Tweens::Move(a, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnKill([this] {
        journal.push_back("a.kill");
    });
    Tween ta2 = Tweens::ScaleLocal(a, 2.0f, 1.0f).SetEase(Ease::Linear);
    Tween tb = Tweens::Move(b, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Run(0.5);
    // Both tweens on this target are counted, the move and the scale. The kill callback runs
    // inside the call, so the journal can be checked right away.
    EXPECT_EQ(Tweens::Kill(a), 2);
    EXPECT_EQ(journal, std::vector<std::string>{"a.kill"});
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(ta2.IsActive());
    EXPECT_TRUE(tb.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_TRUE(Tweens::IsTweening(b));
    Run(0.25);
    EXPECT_TRUE(testsupport::Near(a.Position(), {5, 0, 0}, 1e-3f));  // killed where it was
    EXPECT_TRUE(testsupport::Near(b.Position(), {7.5f, 0, 0}, 1e-3f));
    // Nothing is left on this target, and killing it again simply reports zero.
    EXPECT_EQ(Tweens::Kill(a), 0);
}

TEST_F(TweenBasics, KillWithCompleteJumpsToTheEndAndCallsBack) {
    Transform& t = MakeTransform();
    Tween tw = Tweens::Move(t, {4, 0, 0}, 1.0f)
                   .SetDelay(1.0f)
                   .OnStart([this] { journal.push_back("start"); })
                   .OnComplete([this] { journal.push_back("complete"); })
                   .OnKill([this] { journal.push_back("kill"); });
    Run(0.5);  // still in its delay
    // The tween has not begun yet, so completing it first has to start it. That is why the start
    // callback comes before the other two even though the delay was only half over.
    EXPECT_EQ(Tweens::Kill(t, true), 1);
    EXPECT_TRUE(testsupport::Near(t.Position(), {4, 0, 0}, 1e-3f));
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "complete", "kill"}));
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenBasics, UnscaledTweensRunWhileTimeIsStoppedScaledOnesDoNot) {
    Transform& scaled = MakeTransform("scaled");
    Transform& unscaled = MakeTransform("unscaled");
    Tweens::Move(scaled, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Tweens::Move(unscaled, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).SetUnscaled();
    engine.SetTimeScale(0.0f);
    Run(0.5);
    EXPECT_TRUE(testsupport::Near(scaled.Position(), {0, 0, 0}, 1e-3f));
    EXPECT_TRUE(testsupport::Near(unscaled.Position(), {0.5f, 0, 0}, 1e-3f));
    // At double speed, 0.25 s of real time is 0.5 s for the scaled tween, which takes it from 0 to
    // 0.5. The unscaled one gains only 0.25 and reaches 0.75.
    engine.SetTimeScale(2.0f);
    Run(0.25);
    EXPECT_TRUE(testsupport::Near(scaled.Position(), {0.5f, 0, 0}, 1e-3f));
    EXPECT_TRUE(testsupport::Near(unscaled.Position(), {0.75f, 0, 0}, 1e-3f));
}

TEST_F(TweenBasics, PauseAndPlay) {
    auto& g = SceneObject::Create("g").AddComponent<Gauge>();
    Tween tw = FloatTween(g, 1.0f, 1.0f).SetEase(Ease::Linear);
    Run(0.25);
    tw.Pause();
    EXPECT_FALSE(tw.IsPlaying());
    Run(1.0);
    EXPECT_NEAR(g.value, 0.25f, 1e-3f);
    tw.TogglePause();
    Run(0.25);
    EXPECT_NEAR(g.value, 0.5f, 1e-3f);
    // The second spent paused does not count as elapsed time: only the two quarter seconds of play
    // do.
    EXPECT_NEAR(tw.Elapsed(), 0.5f, 1e-3f);
}

TEST_F(TweenBasics, DestroyedTargetOrLinkedOwnerEndsTheTweenWithoutACall) {
    Transform& t = MakeTransform("target");
    SceneObject& owner = SceneObject::Create("owner");
    Transform& u = MakeTransform("linked");
    auto note = [this](const char* s) { return [this, s] { journal.push_back(s); }; };
    Tween a = Tweens::Move(t, {1, 0, 0}, 1.0f)
                  .OnUpdate(note("a.update"))
                  .OnComplete(note("a.complete"))
                  .OnKill(note("a.kill"));
    // This tween's own target stays alive; only the linked owner is destroyed. Together with the
    // first tween this covers both ways in which an object can take a tween down.
    Tween b =
        Tweens::Move(u, {1, 0, 0}, 1.0f).SetLink(owner).OnComplete(note("b.complete")).OnKill(note("b.kill"));
    engine.Step();
    // The step above has already logged an update for the first tween. Clearing it means that
    // anything found later was called after the objects were destroyed.
    journal.clear();
    engine.DestroyImmediate(t.GetSceneObject());
    engine.DestroyImmediate(owner);
    Run(2.0);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    // The tweens are really gone from the system, not just inactive when seen through their
    // handles.
    EXPECT_EQ(engine.GetSystem<TweenSystem>().ActiveCount(), 0u);
    a.Kill(true);  // harmless on a dead tween
    b.Rewind();
}

TEST_F(TweenBasics, HandlesStayDeadWhenTheirSlotIsReused) {
    auto& g = SceneObject::Create("g").AddComponent<Gauge>();
    Tween old = FloatTween(g, 1.0f, 0.1f);
    Run(0.5);
    EXPECT_FALSE(old.IsActive());
    auto& sys = engine.GetSystem<TweenSystem>();
    // Measured after the old tween has ended and before the new one is made, so an unchanged size
    // shows that its record was taken over.
    std::size_t pool = sys.PoolSize();
    Tween fresh = FloatTween(g, 5.0f, 1.0f).SetEase(Ease::Linear);
    EXPECT_EQ(sys.PoolSize(), pool);  // the record was reused
    // These calls go through the stale handle. If it still reached the reused record they would
    // kill, pause or delay the new tween, and the checks below would fail.
    old.Kill();
    old.Pause();
    old.SetDelay(3.0f);
    EXPECT_FALSE(old == fresh);
    Run(0.5);
    EXPECT_TRUE(fresh.IsPlaying());
    // The new tween starts at the 1 left by the old one and is halfway to 5, having covered 2 of
    // the 4 units.
    EXPECT_NEAR(g.value, 1.0f + 2.0f, 1e-3f);
}

TEST(TweenHandle, OutlivingItsEngineIsHarmless) {
    // Declared outside the inner scope so that the handle is still there after the engine has been
    // destroyed. The fixture is not used, because its engine would live as long as the test.
    Tween kept;
    {
        Engine engine;
        Transform& t = SceneObject::Create("t").GetTransform();
        kept = Tweens::Move(t, {1, 0, 0}, 1.0f);
        EXPECT_TRUE(kept.IsActive());
    }
    EXPECT_FALSE(kept.IsActive());
    kept.Kill();
    kept.Play();
    Tween empty;
    EXPECT_FALSE(empty.IsActive());
    empty.Complete();
}

TEST_F(TweenBasics, IntegersRoundHalfAwayFromZero) {
    struct Case {
        int to;
        double at;
        int expected;
    } cases[] = {
        {3, 0.25, 1},                        // 0.75
        {3, 0.5, 2},                         // 1.5
        {-3, 0.5, -2},                       // -1.5
        {3, 1.0 / 6.0, 1},                   // exactly 0.5
        {-3, 1.0 / 6.0, -1}, {10, 0.12, 1},  // 1.2
        {10, 1.0, 10},
    };
    for (const Case& c : cases) {
        Engine local;
        auto& g = SceneObject::Create("g").AddComponent<Gauge>();
        // The integer getter, setter and end value select a tween over int. The interpolated value
        // is rounded for each write, with halves going away from zero: 1.5 gives 2 and -1.5 gives
        // -2.
        Tweens::To(
            g, [&g] { return g.count; }, [&g](int v) { g.count = v; }, c.to, 1.0f)
            .SetEase(Ease::Linear);
        // Times become whole frames. One sixth of a second is 10 frames, and 0.12 s is 7.2, so 7
        // frames are run and the value is about 1.17, which still rounds to 1.
        local.RunFrames(static_cast<int>(std::lround(c.at * 60.0)));
        EXPECT_EQ(g.count, c.expected) << "to " << c.to << " at " << c.at;
    }
}

TEST_F(TweenBasics, GenericVectorsColoursAndFades) {
    auto& g = SceneObject::Create("g").AddComponent<Gauge>();
    Vec2 anchored{0, 0};
    // The animated value is a local variable; the gauge serves only as the object the tween
    // belongs to. The variable is captured by reference and has to outlive the updates below.
    Tweens::To(
        g, [&] { return anchored; }, [&](Vec2 v) { anchored = v; }, Vec2{100, -50}, 1.0f)
        .SetEase(Ease::Linear);
    Tweens::Fade(
        g, [&g] { return g.colour; }, [&g](Rgba c) { g.colour = c; }, 0.0f, 1.0f)
        .SetEase(Ease::Linear);
    Run(0.5);
    EXPECT_NEAR(anchored.x, 50.0f, 1e-3f);
    EXPECT_NEAR(anchored.y, -25.0f, 1e-3f);
    // Only alpha moves, from 1 towards 0. The getter and setter handle the whole colour, so red,
    // green and blue must come through unchanged.
    EXPECT_NEAR(g.colour.a, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(g.colour.r, 0.2f);
    EXPECT_FLOAT_EQ(g.colour.g, 0.4f);
    EXPECT_FLOAT_EQ(g.colour.b, 0.6f);
}

TEST_F(TweenBasics, RelativeEndIsAnOffsetFromTheStart) {
    Transform& t = MakeTransform();
    t.SetPosition({1, 2, 3});
    Tweens::Move(t, {0, 10, 0}, 1.0f).SetRelative().SetDelay(0.5f);
    // Moved during the delay, so the offset applies to this position and not to the one at
    // creation: (2,2,3) + (0,10,0) = (2,12,3).
    t.SetPosition({2, 2, 3});
    Run(2.0);
    EXPECT_TRUE(testsupport::Near(t.Position(), {2, 12, 3}, 1e-3f));
}

TEST_F(TweenBasics, WorldAndLocalTransformTargets) {
    Transform& parent = MakeTransform("parent");
    parent.SetPosition({10, 0, 0});
    parent.SetLocalScale({2, 2, 2});
    Transform& child = MakeTransform("child");
    child.SetParent(&parent, false);
    Tweens::Move(child, {10, 0, 4}, 1.0f);
    Tweens::Scale(child, {4, 4, 4}, 1.0f);
    Run(1.0);
    EXPECT_TRUE(testsupport::Near(child.Position(), {10, 0, 4}, 1e-3f));
    // World targets are converted through the parent, which sits at x = 10 with scale 2: local x =
    // (10 - 10) / 2 = 0 and local z = 4 / 2 = 2. World scale 4 likewise becomes local scale 2.
    EXPECT_TRUE(testsupport::Near(child.LocalPosition(), {0, 0, 2}, 1e-3f));
    EXPECT_TRUE(testsupport::Near(child.LocalScale(), {2, 2, 2}, 1e-3f));
    Tweens::MoveLocal(child, {1, 0, 0}, 1.0f);
    Tweens::ScaleLocal(child, 0.5f, 1.0f);
    Run(1.0);
    // Now the targets are local and the world values follow from them: x = 10 + 2 * 1 = 12, and
    // scale 2 * 0.5 = 1.
    EXPECT_TRUE(testsupport::Near(child.Position(), {12, 0, 0}, 1e-3f));
    EXPECT_TRUE(testsupport::Near(child.LossyScale(), {1, 1, 1}, 1e-3f));
}

TEST_F(TweenBasics, RotationsTakeTheShortestWayOrAFullTurn) {
    Transform& fast = MakeTransform("fast");
    Transform& full = MakeTransform("full");
    Tweens::Rotate(fast, Vec3{0, 270, 0}, 1.0f).SetEase(Ease::Linear);
    // As an orientation 360 degrees is the same as 0, so the shortest way would not move at all.
    // The full turn interpolates the angle instead, at 90 degrees per second over 4 s.
    Tweens::Rotate(full, Vec3{0, 360, 0}, 4.0f, RotateMode::FullTurn).SetEase(Ease::Linear);
    Run(0.5);
    // 270 the short way is -90: halfway is -45, facing forward-left.
    EXPECT_TRUE(testsupport::Near(fast.Forward(), Vec3(-1, 0, 1).Normalized(), 1e-3f));
    struct Step {
        double after;
        Vec3 forward;
    } steps[] = {{0.5, {1, 0, 0}}, {1.0, {0, 0, -1}}, {1.0, {-1, 0, 0}}, {1.0, {0, 0, 1}}};
    // Together with the half second already run, the steps land at 1, 2, 3 and 4 s, which is 90,
    // 180, 270 and 360 degrees.
    for (const Step& s : steps) {
        Run(s.after);
        EXPECT_TRUE(testsupport::Near(full.Forward(), s.forward, 1e-3f));
    }
    EXPECT_TRUE(testsupport::Near(fast.Forward(), Vec3(-1, 0, 0), 1e-3f));
}

TEST_F(TweenBasics, LocalRotationFromTheCurrentAngles) {
    Transform& t = MakeTransform();
    t.SetLocalEulerAngles({0, 90, 0});
    Vec3 target = t.LocalEulerAngles() + Vec3(-13.5f, 7.0f, 0.0f);
    Tweens::RotateLocal(t, target, 0.8f).SetEase(Ease::InQuart);
    Run(1.0);
    // Orientations are compared by the angle between them, because one orientation can be written
    // as several sets of Euler angles: a pitch of -13.5 may be read back as 346.5.
    EXPECT_LT(Quat::Angle(t.LocalRotation(), Quat::Euler(target)), 0.05f);
}

TEST_F(TweenBasics, StepCallbacksComeOncePerUpdate) {
    auto& g = SceneObject::Create("g").AddComponent<Gauge>();
    int steps = 0;
    FloatTween(g, 1.0f, 0.5f).OnUpdate([&steps] { ++steps; });
    Run(1.0);
    // 0.5 s is 30 frames. The completing frame counts as an update, and the 30 frames after it add
    // nothing.
    EXPECT_EQ(steps, 30);
}

TEST_F(TweenBasics, FailingCallbacksAndSettersAreContained) {
    testsupport::LogCapture log;
    auto& g = SceneObject::Create("g").AddComponent<Gauge>();
    FloatTween(g, 1.0f, 0.1f).OnComplete([] { throw std::runtime_error("boom in complete"); });
    int writes = 0;
    Tweens::To(
        g, [] { return 0.0f; },
        [&writes](float) {
            ++writes;
            throw std::runtime_error("boom in setter");
        },
        1.0f, 1.0f);
    Transform& t = MakeTransform();
    // An ordinary tween running beside the failing ones. It has to reach its end as if nothing had
    // been thrown.
    Tweens::Move(t, {1, 0, 0}, 0.5f);
    Run(1.0);
    EXPECT_TRUE(log.Contains("boom in complete"));
    EXPECT_TRUE(log.Contains("boom in setter"));
    EXPECT_EQ(writes, 1);  // a throwing setter ends its tween instead of failing every frame
    // The value was written before the completion callback threw, so the tween's result is not
    // lost.
    EXPECT_FLOAT_EQ(g.value, 1.0f);
    EXPECT_TRUE(testsupport::Near(t.Position(), {1, 0, 0}, 1e-3f));
}

TEST_F(TweenBasics, TweensMadeInCallbacksWaitForTheNextUpdate) {
    auto& g = SceneObject::Create("g").AddComponent<Gauge>();
    Tween second;
    // The first tween has zero length, so its callback runs in the next update and creates another
    // zero-length tween while that update is still going on. If the new one were picked up in the
    // same pass, such a chain could go on within a single frame.
    FloatTween(g, 1.0f, 0.0f).OnComplete([&] {
        second = FloatTween(g, 5.0f, 0.0f).OnStart([this] { journal.push_back("second.start"); });
        journal.push_back("first.complete");
    });
    engine.Step();
    EXPECT_EQ(journal, std::vector<std::string>{"first.complete"});
    EXPECT_FLOAT_EQ(g.value, 1.0f);
    engine.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"first.complete", "second.start"}));
    EXPECT_FLOAT_EQ(g.value, 5.0f);
}

TEST_F(TweenBasics, AReplacementMadeWhileKillingByTargetSurvives) {
    Transform& t = MakeTransform();
    Tween replacement;
    // The kill callback starts a new tween on the very target being killed. The kill must deal
    // only with tweens that existed when it was called, or the replacement would die at once and
    // the count would be 2.
    Tweens::Move(t, {1, 0, 0}, 1.0f).OnKill([&] { replacement = Tweens::Move(t, {0, 5, 0}, 0.5f); });
    EXPECT_EQ(Tweens::Kill(t), 1);
    EXPECT_TRUE(replacement.IsActive());
    Run(0.5);
    EXPECT_TRUE(testsupport::Near(t.Position(), {0, 5, 0}, 1e-3f));
}

TEST_F(TweenBasics, UnscaledSequencePlaysWhileTheGameIsFrozen) {
    Transform& finger = MakeTransform();
    int laps = 0;
    // The setting is made on the sequence alone and its nested tweens follow it. A lap lasts 1.2
    // s: 0.6 s of movement and 0.6 s of rest, with the counter raised at the end.
    Tweens::Sequence(finger)
        .Append(Tweens::MoveLocal(finger, {0, 1, 0}, 0.6f).SetEase(Ease::Linear))
        .AppendInterval(0.6f)
        .AppendCallback([&laps] { ++laps; })
        .SetLoops(-1)
        .SetUnscaled();
    engine.SetTimeScale(0.0f);
    Run(0.3);
    EXPECT_TRUE(testsupport::Near(finger.LocalPosition(), {0, 0.5f, 0}, 1e-3f));
    // The total is now 2.7 s, which is two laps and 0.3 s, so the third lap is halfway through its
    // move.
    Run(2.4);  // two laps of 1.2 s
    EXPECT_EQ(laps, 2);
    EXPECT_TRUE(testsupport::Near(finger.LocalPosition(), {0, 0.5f, 0}, 1e-3f));
}
