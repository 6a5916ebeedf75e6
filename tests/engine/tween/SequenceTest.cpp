/*
 * Checks how sequences place tweens, intervals and callbacks on one timeline and how they play,
 * loop, rewind and die as a unit. A test builds the whole sequence first, because additions are
 * refused once it has started, then advances the engine and compares transforms with values
 * computed from the timeline. Callbacks write to the fixture's journal, which makes their order
 * checkable. The last tests have a coroutine await plain tweens and record the frame in which it
 * resumes.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using tweentest::TweenFixture;

namespace {
struct Holder : Behaviour {};
}  // namespace

class Sequences : public TweenFixture {};

TEST_F(Sequences, AppendJoinInsertAndCallbacksLayOutOneTimeline) {
    Transform& t = MakeTransform();
    Transform& other = MakeTransform("other");
    // Builds a callback that appends its text to the journal. Only the pointer is captured, which
    // is fine for string literals because they live for the whole program.
    auto note = [this](const char* s) { return [this, s] { journal.push_back(s); }; };
    Sequence s = Tweens::Sequence(t.GetSceneObject())
                     .Append(Tweens::Move(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear))
                     .Join(Tweens::ScaleLocal(t, 3.0f, 0.5f).SetEase(Ease::Linear))
                     .AppendInterval(0.5f)
                     .AppendCallback(note("after interval"))
                     .Append(Tweens::Move(t, {10, 0, 10}, 1.0f).SetEase(Ease::Linear))
                     .Insert(0.25f, Tweens::Move(other, {0, 4, 0}, 0.5f).SetEase(Ease::Linear))
                     .InsertCallback(0.5f, note("at 0.5"))
                     .AppendCallback(note("at end"))
                     .OnComplete(note("complete"));
    // The first move fills 0 to 1 s, with the scale joined at its start. The interval runs to 1.5
    // s and the second move to 2.5 s. Inserted items use absolute times and end earlier, so they
    // do not lengthen the sequence.
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    struct Check {
        // Seconds since the previous row, not since the start: the rows are checked at 0.25, 0.5,
        // 1.0, 1.5, 2.0 and 2.5 s. The journal column is cumulative.
        double after;
        Vec3 position;
        float scale;
        Vec3 otherPosition;
        std::vector<std::string> journal;
    } checks[] = {
        {0.25, {2.5f, 0, 0}, 2.0f, {0, 0, 0}, {}},
        {0.25, {5, 0, 0}, 3.0f, {0, 2, 0}, {"at 0.5"}},
        {0.5, {10, 0, 0}, 3.0f, {0, 4, 0}, {"at 0.5"}},
        {0.5, {10, 0, 0}, 3.0f, {0, 4, 0}, {"at 0.5", "after interval"}},
        // The second move starts where the first one left the transform.
        {0.5, {10, 0, 5}, 3.0f, {0, 4, 0}, {"at 0.5", "after interval"}},
        {0.5, {10, 0, 10}, 3.0f, {0, 4, 0}, {"at 0.5", "after interval", "at end", "complete"}},
    };
    double elapsed = 0.0;
    for (const Check& c : checks) {
        Run(c.after);
        elapsed += c.after;
        SCOPED_TRACE(elapsed);
        EXPECT_TRUE(testsupport::Near(t.Position(), c.position, 1e-3f));
        EXPECT_NEAR(t.LocalScale().x, c.scale, 1e-3f);
        EXPECT_TRUE(testsupport::Near(other.Position(), c.otherPosition, 1e-3f));
        EXPECT_EQ(journal, c.journal);
    }
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, TheSequenceEasingAppliesToTheWhole) {
    Transform& t = MakeTransform();
    Tweens::Sequence(t)
        .Append(Tweens::Move(t, {1, 0, 0}, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::Move(t, {2, 0, 0}, 0.5f).SetEase(Ease::Linear))
        .SetEase(Ease::InQuad);
    Run(0.5);
    EXPECT_TRUE(
        testsupport::Near(t.Position(), {0.5f, 0, 0}, 1e-3f));  // InQuad(0.5) = 0.25 of the 1 s timeline
    // 0.5625 s of the timeline is 0.0625 s into the second move, an eighth of its 0.5 s, hence x =
    // 1 + 0.125.
    Run(0.25);
    EXPECT_TRUE(testsupport::Near(t.Position(), {1.125f, 0, 0}, 1e-3f));  // InQuad(0.75) = 0.5625
}

TEST_F(Sequences, SequencesAreLinearByDefault) {
    Transform& t = MakeTransform();
    // If the sequence picked up this default, the halfway point would be at 0.5 cubed = 0.125
    // instead of 0.5.
    Tweens::SetDefaultEase(Ease::InCubic);
    Tweens::Sequence(t).Append(Tweens::Move(t, {1, 0, 0}, 1.0f).SetEase(Ease::Linear));
    Run(0.5);
    EXPECT_TRUE(testsupport::Near(t.Position(), {0.5f, 0, 0}, 1e-3f));
}

TEST_F(Sequences, NestedSequencesDelaysAndLoops) {
    Transform& t = MakeTransform();
    int laps = 0;
    Sequence inner = Tweens::Sequence(t)
                         .Append(Tweens::MoveLocal(t, {1, 0, 0}, 0.5f).SetEase(Ease::Linear))
                         .Append(Tweens::MoveLocal(t, {1, 1, 0}, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f));
    // The inner sequence lasts 1.5 s: a 0.5 s move, a 0.5 s delay and another 0.5 s move. The
    // callback sits at the end of the lap, so three laps take 4.5 s and count up to 3.
    Tweens::Sequence(t).Append(inner).AppendCallback([&laps] { ++laps; }).SetLoops(3, LoopType::Restart);
    Run(0.5);
    EXPECT_TRUE(testsupport::Near(t.LocalPosition(), {1, 0, 0}, 1e-3f));
    Run(0.5);
    EXPECT_TRUE(testsupport::Near(t.LocalPosition(), {1, 0, 0}, 1e-3f));  // the nested tween's delay
    Run(0.25);
    EXPECT_TRUE(testsupport::Near(t.LocalPosition(), {1, 0.5f, 0}, 1e-3f));
    // The first quarter second finishes the lap at 1.5 s, the second one is halfway through the
    // first move of the next lap.
    Run(0.25 + 0.25);
    // Second lap: every tween went back to its start and plays again.
    EXPECT_TRUE(testsupport::Near(t.LocalPosition(), {0.5f, 0, 0}, 1e-3f));
    EXPECT_EQ(laps, 1);
    Run(3.0);
    EXPECT_EQ(laps, 3);
    EXPECT_TRUE(testsupport::Near(t.LocalPosition(), {1, 1, 0}, 1e-3f));
}

TEST_F(Sequences, YoyoSequenceComesBack) {
    Transform& t = MakeTransform();
    Tweens::Sequence(t)
        .Append(Tweens::Move(t, {2, 0, 0}, 1.0f).SetEase(Ease::Linear))
        .Append(Tweens::Move(t, {2, 2, 0}, 1.0f).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Yoyo);
    // The way forward takes 2 s, so this is 0.5 s into the way back, where the timeline stands at
    // 1.5 s: halfway through the second move, which is undone before the first.
    Run(2.5);
    EXPECT_TRUE(testsupport::Near(t.Position(), {2, 1, 0}, 1e-3f));
    Run(1.0);
    EXPECT_TRUE(testsupport::Near(t.Position(), {1, 0, 0}, 1e-3f));
    Run(1.0);
    EXPECT_TRUE(testsupport::Near(t.Position(), {0, 0, 0}, 1e-3f));
}

TEST_F(Sequences, RewindAndKillBySequenceTarget) {
    Transform& t = MakeTransform();
    SceneObject& owner = SceneObject::Create("owner");
    Sequence s = Tweens::Sequence(owner)
                     .Append(Tweens::Move(t, {4, 0, 0}, 1.0f).SetEase(Ease::Linear))
                     .Append(Tweens::Move(t, {4, 4, 0}, 1.0f).SetEase(Ease::Linear));
    Run(1.5);
    EXPECT_TRUE(testsupport::Near(t.Position(), {4, 2, 0}, 1e-3f));
    // The sequence is registered under owner, although its tweens move t. Searching by t finds
    // nothing to rewind, and the return value counts the tweens affected.
    EXPECT_EQ(Tweens::Rewind(t), 0);  // nested tweens go with their sequence
    EXPECT_EQ(Tweens::Rewind(owner), 1);
    EXPECT_TRUE(testsupport::Near(t.Position(), {0, 0, 0}, 1e-3f));
    // Rewinding leaves the sequence paused, so without this call the next Run would not move
    // anything.
    s.Play();
    Run(1.5);
    EXPECT_TRUE(testsupport::Near(t.Position(), {4, 2, 0}, 1e-3f));
    // Killing with completion finishes the remaining half of the second move before the sequence
    // goes away.
    EXPECT_EQ(Tweens::Kill(owner, true), 1);
    EXPECT_TRUE(testsupport::Near(t.Position(), {4, 4, 0}, 1e-3f));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, JumpWithAnActionPartWay) {
    // One jump of 1.3 s with an action inserted at 0.2 s; the routine waits for the whole.
    Transform& t = MakeTransform();
    // The negative start value makes the check below fail if the callback does not run at all.
    double actionAt = -1.0;
    Sequence s = Tweens::Sequence(t)
                     .Append(Tweens::Jump(t, {3, 0, 0}, 2.0f, 1, 1.3f).SetEase(Ease::Linear))
                     .InsertCallback(0.2f, [&] { actionAt = engine.GameTime(); });
    Run(0.5);
    // A callback fires in the first update that reaches its time, so it may be up to one frame
    // late.
    EXPECT_NEAR(actionAt, 0.2, 1.0 / 60.0 + 1e-6);
    Run(1.0);
    EXPECT_TRUE(testsupport::Near(t.Position(), {3, 0, 0}, 1e-3f));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, BuildingRulesAreEnforced) {
    testsupport::LogCapture log;
    Transform& t = MakeTransform();
    Tween running = Tweens::Move(t, {1, 0, 0}, 1.0f);
    // One step is enough to start the tween, and a started tween can no longer be nested. The
    // refusal leaves it playing on its own.
    engine.Step();
    Sequence s = Tweens::Sequence(t).Append(running);  // already started
    EXPECT_EQ(s.Duration(), 0.0f);
    EXPECT_TRUE(running.IsPlaying());

    Tween a = Tweens::Move(t, {2, 0, 0}, 1.0f);
    Sequence first = Tweens::Sequence(t).Append(a);
    Sequence second = Tweens::Sequence(t).Append(a);  // nested already
    EXPECT_FLOAT_EQ(first.Duration(), 1.0f);
    EXPECT_EQ(second.Duration(), 0.0f);
    a.Kill();  // only with its sequence
    EXPECT_TRUE(a.IsActive());
    // A sequence cannot contain itself. The duration checked after the next step is still 1, so
    // neither this call nor the late interval was accepted.
    first.Append(first);
    engine.Step();
    first.AppendInterval(1.0f);  // started: refused
    EXPECT_FLOAT_EQ(first.Duration(), 1.0f);
    EXPECT_GE(log.ErrorCount(), 4);
    // The nested tween ignored its own Kill above but ends together with the sequence that owns
    // it.
    first.Kill();
    EXPECT_FALSE(a.IsActive());
}

TEST_F(Sequences, EmptySequenceCompletesOnTheNextUpdate) {
    SceneObject& o = SceneObject::Create("o");
    bool done = false;
    Tweens::Sequence(o).OnComplete([&done] { done = true; });
    EXPECT_FALSE(done);
    engine.Step();
    EXPECT_TRUE(done);
}

// ---------------------------------------------------------------- awaiting

namespace {
// Awaits two tweens in turn and notes the frame in which each wait ended. The journal pointer must
// be set before the routine starts, because it is used without a null check.
struct Waiter : Behaviour {
    std::vector<std::string>* journal = nullptr;
    // The handles are taken by value so that they live in the coroutine frame and stay usable
    // across the suspensions.
    Routine AwaitBoth(Tween first, Tween second) {
        co_await first;
        journal->push_back("first over at frame " + std::to_string(Engine::Current().FrameCount()));
        co_await second;
        journal->push_back("second over at frame " + std::to_string(Engine::Current().FrameCount()));
    }
};
}  // namespace

TEST_F(Sequences, RoutinesAwaitCompletionOrKill) {
    Transform& t = MakeTransform();
    auto& w = SceneObject::Create("w").AddComponent<Waiter>();
    w.journal = &journal;
    Tween first = Tweens::Move(t, {1, 0, 0}, 0.5f);
    Tween second = Tweens::ScaleLocal(t, 2.0f, 10.0f);
    w.StartRoutine(w.AwaitBoth(first, second));
    Run(0.5);  // 30 frames: the move ends in frame 30's tween step, the routine resumes right after
    EXPECT_EQ(journal, std::vector<std::string>{"first over at frame 30"});
    Run(0.5);
    // The kill comes between frames 60 and 61. It does not resume the routine on the spot; that
    // happens during the next step, which is why the entry says 61.
    second.Kill();
    engine.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"first over at frame 30", "second over at frame 61"}));
}

TEST_F(Sequences, AwaitingADeadTweenDoesNotWait) {
    auto& w = SceneObject::Create("w").AddComponent<Waiter>();
    w.journal = &journal;
    // Default-made handles refer to no tween, so neither await suspends and both entries are
    // written inside StartRoutine, without any engine step.
    w.StartRoutine(w.AwaitBoth(Tween{}, Tween{}));
    EXPECT_EQ(journal.size(), 2u);
}
