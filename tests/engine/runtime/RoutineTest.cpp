/*
 * Runs routines, delayed calls, the clock and the random numbers on small engines stepped by hand.
 * A routine is started on a component, waits with co_await and is resumed by later engine steps;
 * the tests count ticks or log frame numbers to see when it ran. Stopping, deactivating or
 * destroying its owner has to end it, while a failure inside it must leave its neighbours running.
 * The last tests cover fixed steps under time scaling and seeded random ranges.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {
// Overrides no hook; it gives routines and delayed calls a component to belong to.
struct Owner : Behaviour {};

// Records the frame on which each routine step ran.
struct Steps {
    std::vector<std::pair<std::string, std::uint64_t>> log;
    void Mark(const std::string& what) { log.emplace_back(what, Time::FrameCount()); }
    // Returns the frame of the first entry with this label. 0 means either no entry or one made
    // before the first frame, so a test that must tell these apart also checks the log's size.
    std::uint64_t FrameOf(const std::string& what) const {
        for (auto& [w, f] : log)
            if (w == what) return f;
        return 0;
    }
};

// The wait and the label are taken by value because the coroutine keeps its own copies across
// suspension. Steps is a reference, so it has to outlive the routine.
Routine WaitThenMark(Steps& s, WaitAwaiter wait, std::string label) {
    co_await std::move(wait);
    s.Mark(label);
}
}  // namespace

TEST(Routines, WaitsResumeOnTheRightFrame) {
    // Frames last 1/60 s. At half speed game time grows by 1/120 s a frame, so 0.5 s takes 60
    // frames after frame 1 and ends on frame 61. At scale 0 neither game time nor fixed steps
    // advance, and just the realtime wait finishes.
    struct Case {
        const char* name;
        float timeScale;
        // A function instead of a ready awaiter, so that the wait is made when the case's engine
        // has already run its first frame.
        std::function<WaitAwaiter()> wait;
        std::uint64_t expectedFrame;  // 0 = never within 120 frames
    } cases[] = {
        {"next frame", 1, [] { return NextFrame(); }, 2},
        {"0 s of game time", 1, [] { return WaitForSeconds(0); }, 2},
        // started at t = 1/60: 0.5 s later is frame 31 (t = 31/60)
        {"0.5 s of game time", 1, [] { return WaitForSeconds(0.5); }, 31},
        {"0.5 s of game time at half speed", 0.5f, [] { return WaitForSeconds(0.5); }, 61},
        {"0.5 s of game time while time stands", 0, [] { return WaitForSeconds(0.5); }, 0},
        {"0.5 s realtime while time stands", 0, [] { return WaitForSecondsRealtime(0.5); }, 31},
        {"fixed update while time stands", 0, [] { return WaitForFixedUpdate(); }, 0},
        {"fixed update", 1, [] { return WaitForFixedUpdate(); },
         2},  // first fixed step after the start frame
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the engine and so destroyed after it, because the routine holds a
        // reference to it.
        Steps steps;
        Engine engine;
        engine.SetTimeScale(c.timeScale);
        auto& owner = SceneObject::Create("o").AddComponent<Owner>();
        engine.Step();  // frame 1: start from inside a frame
        owner.StartRoutine(WaitThenMark(steps, c.wait(), "done"));
        EXPECT_EQ(steps.FrameOf("done"), 0u) << "a wait never resumes inside the call that started it";
        // With the first step this makes 120 frames, the span after which a wait counts as never
        // resuming.
        engine.RunFrames(119);
        EXPECT_EQ(steps.FrameOf("done"), c.expectedFrame);
    }
}

TEST(Routines, WaitUntilChildRoutinesAndOrder) {
    Steps steps;
    Engine engine;
    auto& owner = SceneObject::Create("o").AddComponent<Owner>();
    bool flag = false;
    // A lambda coroutine reaches its captures through the closure object, which it does not copy.
    // The closures are therefore named locals that stay alive while the frames run.
    auto child = [&]() -> Routine {
        steps.Mark("child begins");
        co_await NextFrame();
        steps.Mark("child ends");
    };
    auto parent = [&]() -> Routine {
        co_await child();
        steps.Mark("parent after child");
        co_await WaitUntil([&] { return flag; });
        steps.Mark("flag seen");
    };
    owner.StartRoutine(parent());
    EXPECT_EQ(steps.FrameOf("child begins"), 0u);  // ran synchronously, before any frame
    // FrameOf also gives 0 for a missing label, so the size is what proves that the child has
    // begun.
    ASSERT_EQ(steps.log.size(), 1u);
    engine.Step();
    EXPECT_EQ(steps.log.size(), 3u);  // the parent goes on in the same step as its child ends
    engine.RunFrames(3);
    // Frames 2 to 4 poll the condition while the flag is false, and nothing is added.
    EXPECT_EQ(steps.log.size(), 3u);
    flag = true;
    engine.Step();
    // The flag was set between frames 4 and 5, so the next poll sees it.
    EXPECT_EQ(steps.FrameOf("flag seen"), 5u);
}

TEST(Routines, OwnershipStopsRoutines) {
    // Each case applies one action to a routine that ticks once a frame, and says whether the
    // ticks go on afterwards.
    struct Case {
        const char* name;
        std::function<void(Engine&, SceneObject&, Owner&, RoutineHandle&)> stop;
        bool stillRuns;
    } cases[] = {
        {"nothing", [](Engine&, SceneObject&, Owner&, RoutineHandle&) {}, true},
        {"StopRoutine", [](Engine&, SceneObject&, Owner& c, RoutineHandle& h) { c.StopRoutine(h); }, false},
        {"StopAllRoutines", [](Engine&, SceneObject&, Owner& c, RoutineHandle&) { c.StopAllRoutines(); },
         false},
        {"deactivate the object", [](Engine&, SceneObject& o, Owner&, RoutineHandle&) { o.SetActive(false); },
         false},
        {"deactivate the parent",
         [](Engine&, SceneObject& o, Owner&, RoutineHandle&) {
             o.GetTransform().Parent()->GetSceneObject().SetActive(false);
         },
         false},
        {"destroy the object", [](Engine&, SceneObject& o, Owner&, RoutineHandle&) { Destroy(o); }, false},
        // Disabling only the behaviour keeps its routines going.
        {"disable the behaviour",
         [](Engine&, SceneObject&, Owner& c, RoutineHandle&) { c.SetEnabled(false); }, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        int ticks = 0;
        Engine engine;
        auto& parent = SceneObject::Create("parent");
        auto& o = SceneObject::Create("o");
        // The extra parent lets one case switch off an ancestor while the object itself is left
        // alone.
        o.GetTransform().SetParent(&parent.GetTransform());
        auto& owner = o.AddComponent<Owner>();
        auto counter = [&]() -> Routine {
            for (;;) {
                co_await NextFrame();
                ++ticks;
            }
        };
        // Turns empty once the object is destroyed, so the reactivation check below can skip that
        // case instead of using a dangling reference.
        Ref<SceneObject> alive(o);
        RoutineHandle h = owner.StartRoutine(counter());
        engine.Step();
        EXPECT_TRUE(h.IsRunning());
        c.stop(engine, o, owner, h);
        engine.Step();
        // The count is taken one frame after the stop because Destroy acts at the end of a frame,
        // so that frame may still tick.
        int after = ticks;
        engine.RunFrames(3);
        if (c.stillRuns)
            EXPECT_EQ(ticks, after + 3);
        else
            EXPECT_EQ(ticks, after);
        if (alive && !alive->ActiveSelf()) {  // reactivation does not bring a stopped routine back
            alive->SetActive(true);
            engine.RunFrames(2);
            EXPECT_EQ(ticks, after);
        }
    }
}

TEST(Routines, ARoutineMadeByOneComponentBelongsToTheOneThatStartsIt) {
    int ticks = 0;
    Engine engine;
    auto& maker = SceneObject::Create("hand").AddComponent<Owner>();
    auto& runnerObj = SceneObject::Create("hands");
    auto& runner = runnerObj.AddComponent<Owner>();
    // The unused parameter stands for the component that makes the routine; ownership comes from
    // the StartRoutine call alone.
    auto make = [&](Owner&) -> Routine {
        for (;;) {
            co_await NextFrame();
            ++ticks;
        }
    };
    runner.StartRoutine(make(maker));
    engine.Step();
    maker.GetSceneObject().SetActive(false);  // not the owner: keeps going
    engine.Step();
    // One tick from each of the two steps, the second after the maker was switched off.
    EXPECT_EQ(ticks, 2);
    runnerObj.SetActive(false);
    engine.Step();
    EXPECT_EQ(ticks, 2);
}

TEST(DelayedCalls, OwnedDelaysAndNamedCalls) {
    std::vector<std::string> calls;
    Engine engine;
    auto& obj = SceneObject::Create("o");
    auto& c = obj.AddComponent<Owner>();
    engine.Step();

    c.ExecWithDelay(0, [&] { calls.push_back("delay0"); });
    // Even a zero delay waits for a step, so a caller can finish its own work before the callback
    // runs.
    EXPECT_TRUE(calls.empty()) << "a delay of 0 never runs at once";
    engine.Step();
    EXPECT_EQ(calls, std::vector<std::string>{"delay0"});

    calls.clear();
    c.ExecWithDelay(0.1f, [&] { calls.push_back("owned"); });
    c.Invoke("HideAimUI", 0.1f, [&] { calls.push_back("named"); });
    c.Invoke("Other", 0.1f, [&] { calls.push_back("other"); });
    EXPECT_TRUE(c.IsInvoking("HideAimUI"));
    c.StopAllRoutines();  // cancels the owned delay only
    c.CancelInvoke("Other");
    // Ten frames are about 0.167 s, well past the 0.1 s delays, so a call that is still absent was
    // cancelled and is not merely late.
    engine.RunFrames(10);
    EXPECT_EQ(calls, std::vector<std::string>{"named"});
    // A named call stops counting as pending once it has run.
    EXPECT_FALSE(c.IsInvoking("HideAimUI"));

    // Deactivation cancels owned delays; named calls still come.
    calls.clear();
    c.ExecWithDelay(0.05f, [&] { calls.push_back("owned"); });
    c.Invoke("Named", 0.05f, [&] { calls.push_back("named"); });
    obj.SetActive(false);
    engine.RunFrames(10);
    EXPECT_EQ(calls, std::vector<std::string>{"named"});

    // Destroying the owner cancels both.
    obj.SetActive(true);
    calls.clear();
    c.ExecWithDelay(0.05f, [&] { calls.push_back("owned"); });
    c.Invoke("Named", 0.05f, [&] { calls.push_back("named"); });
    // Destruction happens at the end of the next step, about 0.017 s in, before either 0.05 s
    // delay is due.
    Destroy(obj);
    engine.RunFrames(10);
    EXPECT_TRUE(calls.empty());
}

TEST(Routines, AnExceptionEndsOnlyThatRoutine) {
    int ticks = 0;
    testsupport::LogCapture log;
    Engine engine;
    auto& c = SceneObject::Create("Ball").AddComponent<Owner>();
    auto failing = []() -> Routine {
        co_await NextFrame();
        throw MissingReferenceError("the referenced object has been destroyed");
    };
    auto nested = [&]() -> Routine {
        // The child's exception ends this routine too, so the increment below is never reached.
        co_await failing();
        ++ticks;
    };  // the parent ends with it
    auto fine = [&]() -> Routine {
        for (;;) {
            co_await NextFrame();
            ++ticks;
        }
    };
    RoutineHandle bad = c.StartRoutine(nested());
    c.StartRoutine(fine());
    engine.RunFrames(3);
    // Three frames give three ticks, all from the endless loop; a fourth would mean that the
    // nested routine went on after its child failed.
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(bad.IsRunning());
    // One error for the whole chain, although both the child and its parent ended.
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("MissingReferenceError"));
    EXPECT_TRUE(log.Contains("on 'Ball'"));
}

TEST(Routines, StartingOnAnInactiveObjectIsRefused) {
    testsupport::LogCapture log;
    Engine engine;
    auto& o = SceneObject::Create("o");
    auto& c = o.AddComponent<Owner>();
    o.SetActive(false);
    auto r = []() -> Routine { co_return; };
    // The refused start gives a handle that tests false, and logs an error instead of throwing.
    EXPECT_FALSE(c.StartRoutine(r()));
    EXPECT_EQ(log.ErrorCount(), 1);
}

TEST(Time, FixedStepsFromScaledTimeAndTheDeltaCap) {
    struct FixedCounter : Behaviour {
        int fixed = 0;
        float fixedDelta = 0;
        void FixedUpdate() override {
            ++fixed;
            // Inside FixedUpdate the delta is the fixed step and not the frame's length.
            fixedDelta = Time::DeltaTime();
        }
    };
    // The fixed step is 0.02 s of game time. Sixty frames of 1/60 s make 1 s, hence 50 steps, and
    // twice that at scale 2. Three frames of 1 s are cut to 1/3 s each, which again makes 1 s and
    // 50 steps.
    struct Case {
        float timeScale, frameDt;
        int frames;
        int expectedFixed;
    } cases[] = {
        {1, 1.0f / 60, 60, 50},
        {0, 1.0f / 60, 60, 0},
        {2, 1.0f / 60, 60, 100},
        {1, 1.0f, 3, 50},  // each frame capped at 1/3 s
    };
    for (auto& c : cases) {
        Engine engine;
        engine.SetTimeScale(c.timeScale);
        auto& f = SceneObject::Create("o").AddComponent<FixedCounter>();
        engine.RunFrames(c.frames, c.frameDt);
        // Summed frame times can fall just short of a step boundary, so one step more or less is
        // accepted.
        EXPECT_NEAR(f.fixed, c.expectedFixed, 1) << c.timeScale << " " << c.frameDt;
        // Without a fixed step the recorded delta is still its initial 0.
        if (c.expectedFixed) {
            EXPECT_FLOAT_EQ(f.fixedDelta, 0.02f);
        }
    }
    Engine engine;
    engine.SetTimeScale(0);
    engine.RunFrames(30);
    EXPECT_EQ(engine.GameTime(), 0.0);
    // Thirty frames of 1/60 s pass in unscaled time although game time stays at 0.
    EXPECT_NEAR(engine.UnscaledTime(), 0.5, 1e-6);
    EXPECT_EQ(engine.FrameCount(), 30u);
}

TEST(RandomNumbers, SeededRangesAndShapes) {
    Engine engine;
    Random::InitState(42);
    std::vector<float> first;
    for (int i = 0; i < 5; ++i)
        first.push_back(Random::Value());
    // The same seed has to replay the same sequence from its start.
    Random::InitState(42);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Random::Value(), first[i]);
    bool sawMin = false, sawMax = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);  // the upper end is excluded
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        sawMin |= v == 0;
        sawMax |= v == 2;
        ASSERT_LE(Random::InsideUnitSphere().SqrMagnitude(), 1.0f);
    }
    // Over 2000 draws from three values, missing 0 or 2 is practically impossible, so this shows
    // that both ends of the range are reached.
    EXPECT_TRUE(sawMin && sawMax);
    // An empty range gives its lower end, although the upper end is normally excluded.
    EXPECT_EQ(Random::Range(5, 5), 5);
    RandomGenerator g(7);
    EXPECT_EQ(g.Range(0.0f, 0.0f), 0.0f);
}
