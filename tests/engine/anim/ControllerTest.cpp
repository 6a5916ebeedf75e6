// Parameters, transitions and cross-fades, Play, speed, enabling and game time.
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/Time.h"
#include "tests/engine/anim/AnimFixture.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using namespace animtest;

namespace {

// Checks how an animator's layers move between states and what pose results. Each test writes a
// controller as JSON, sets parameters or calls Play, steps the engine by a known time, and reads
// back state names, normalized times and the turn of an arm or leg. Most expected angles follow
// from one clip: Swing turns the arm by 120 degrees in 0.5 s, or 4 degrees per frame of 1/60 s.
// Steps add up within a test, so an added or removed frame shifts the later numbers.
class ControllerTest : public AnimFixture {};

/// A controller with the states A (arm at 0) and B (arm at 90) and one instant transition from
/// A to B on `condition`, testing a parameter P of `type`.
std::string OneTransition(const std::string& type, const std::string& condition) {
    // Both arguments go into the JSON text as they are: `type` is a bare word, since the quotes
    // around it are in the literals, and `condition` a whole object with its braces. The
    // transition has no "Duration", which makes it instant.
    return R"({"type": "AnimatorController",
        "_parameters": [{"Name": "P", "Type": ")" +
           type + R"("}],
        "_layers": [{"Name": "Base",
            "States": [{"Name": "A", "Clip": "Anim/Still"}, {"Name": "B", "Clip": "Anim/Run"}],
            "Transitions": [{"From": "A", "To": "B", "Conditions": [)" +
           condition + "]}]}]}";
}

/// Swing (the arm from 0 to 120 degrees over 0.5 s), then a 0.25 s cross-fade into Still.
const char* SWING_THEN_STILL = R"({"type": "AnimatorController", "_layers": [{"Name": "Base",
    "States": [{"Name": "Swing", "Clip": "Anim/Swing"}, {"Name": "Still", "Clip": "Anim/Still"},
               {"Name": "SlowSwing", "Clip": "Anim/Swing", "Speed": 0.5}],
    "Transitions": [{"From": "Swing", "To": "Still", "HasExitTime": true, "ExitTime": 1, "Duration": 0.25}]}]})";

}  // namespace

TEST_F(ControllerTest, ParametersAreReadInTheControllersOrderAndUnknownNamesAreIgnoredQuietly) {
    Animator& animator = Animate(R"({"type": "AnimatorController",
        "_parameters": [{"Name": "Running", "Type": "Bool", "DefaultBool": true},
                        {"Name": "Throw", "Type": "Trigger"},
                        {"Name": "Variant", "Type": "Int", "DefaultInt": 2},
                        {"Name": "Lean", "Type": "Float", "DefaultFloat": 0.25}],
        "_layers": [{"Name": "Base", "States": [{"Name": "Idle", "Clip": "Anim/Still"}]}]})");
    // The order is that of the declaration, not of the alphabet.
    EXPECT_EQ(animator.ParameterNames(), (std::vector<std::string>{"Running", "Throw", "Variant", "Lean"}));
    EXPECT_TRUE(animator.HasParameter("Running"));
    EXPECT_TRUE(animator.HasParameter("Lean"));
    EXPECT_FALSE(animator.HasParameter("Crouching"));
    EXPECT_FALSE(animator.HasParameter("running")) << "names are case sensitive";

    EXPECT_TRUE(animator.GetBool("Running")) << "declared defaults";
    EXPECT_EQ(animator.GetInteger("Variant"), 2);
    EXPECT_FLOAT_EQ(animator.GetFloat("Lean"), 0.25f);
    EXPECT_FALSE(animator.IsTriggerSet("Throw"));

    animator.SetBool("Running", false);
    animator.SetInteger("Variant", -7);
    animator.SetFloat("Lean", 1.5f);
    animator.SetTrigger("Throw");
    EXPECT_FALSE(animator.GetBool("Running"));
    EXPECT_EQ(animator.GetInteger("Variant"), -7);
    EXPECT_FLOAT_EQ(animator.GetFloat("Lean"), 1.5f);
    EXPECT_TRUE(animator.IsTriggerSet("Throw"));
    animator.ResetTrigger("Throw");
    EXPECT_FALSE(animator.IsTriggerSet("Throw"));

    // Starts here so that it covers the wrong names and types below as well as the animator
    // without a controller.
    testsupport::LogCapture log;
    animator.SetBool("Crouching", true);  // not declared
    animator.SetTrigger("Jumping");       // not declared
    animator.SetInteger("Running", 3);    // declared as a bool
    animator.SetBool("Variant", true);    // declared as an int
    animator.SetTrigger("Running");       // a bool is no trigger
    EXPECT_TRUE(log.lines.empty());
    // Still false, as set above: neither the integer 3 nor the trigger call got through to the
    // bool.
    EXPECT_FALSE(animator.GetBool("Running"));
    EXPECT_EQ(animator.GetInteger("Variant"), -7);
    EXPECT_FALSE(animator.GetBool("Crouching"));
    // Reading with the wrong type gives 0, just as an undeclared bool reads false.
    EXPECT_EQ(animator.GetInteger("Running"), 0);

    // An animator without a controller has no parameters and no states.
    Animator& bare = SceneObject::Create("Bare").AddComponent<Animator>();
    EXPECT_TRUE(bare.ParameterNames().empty());
    EXPECT_FALSE(bare.HasParameter("Running"));
    bare.SetBool("Running", true);
    EXPECT_FALSE(bare.Play("Idle"));
    // Stepping an animator that has no controller must pass without a word in the log.
    engine.RunFrames(2);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ControllerTest, EachConditionKindGatesItsTransition) {
    // `stay` must leave the condition unmet and `go` must meet it. Where a parameter's default
    // already leaves it unmet, `stay` can be empty.
    struct Case {
        const char* what;
        const char* type;
        const char* condition;
        std::function<void(Animator&)> stay, go;
    };
    // The ordered comparisons are strict, so `stay` uses the threshold itself: with Greater and 2,
    // the value 2 stays and 3 goes. "bool false" needs a real `stay`, because an unset bool is
    // false and would let the transition fire at once.
    const Case cases[] = {
        {"bool true", "Bool", R"({"Parameter": "P", "Mode": "True"})",
         [](Animator& a) { a.SetBool("P", false); }, [](Animator& a) { a.SetBool("P", true); }},
        {"bool true by default mode", "Bool", R"({"Parameter": "P"})", [](Animator&) {},
         [](Animator& a) { a.SetBool("P", true); }},
        {"bool false", "Bool", R"({"Parameter": "P", "Mode": "False"})",
         [](Animator& a) { a.SetBool("P", true); }, [](Animator& a) { a.SetBool("P", false); }},
        {"trigger", "Trigger", R"({"Parameter": "P"})", [](Animator&) {},
         [](Animator& a) { a.SetTrigger("P"); }},
        {"int greater", "Int", R"({"Parameter": "P", "Mode": "Greater", "Threshold": 2})",
         [](Animator& a) { a.SetInteger("P", 2); }, [](Animator& a) { a.SetInteger("P", 3); }},
        {"int less", "Int", R"({"Parameter": "P", "Mode": "Less", "Threshold": 0})",
         [](Animator& a) { a.SetInteger("P", 0); }, [](Animator& a) { a.SetInteger("P", -1); }},
        {"int equals", "Int", R"({"Parameter": "P", "Mode": "Equals", "Threshold": 3})",
         [](Animator& a) { a.SetInteger("P", 2); }, [](Animator& a) { a.SetInteger("P", 3); }},
        {"int not equal", "Int", R"({"Parameter": "P", "Mode": "NotEqual", "Threshold": 0})",
         [](Animator& a) { a.SetInteger("P", 0); }, [](Animator& a) { a.SetInteger("P", 5); }},
        {"float greater", "Float", R"({"Parameter": "P", "Mode": "Greater", "Threshold": 0.5})",
         [](Animator& a) { a.SetFloat("P", 0.5f); }, [](Animator& a) { a.SetFloat("P", 0.51f); }},
        {"float less", "Float", R"({"Parameter": "P", "Mode": "Less", "Threshold": -0.5})",
         [](Animator& a) { a.SetFloat("P", -0.5f); }, [](Animator& a) { a.SetFloat("P", -0.6f); }},
        {"float equals", "Float", R"({"Parameter": "P", "Mode": "Equals", "Threshold": 1.5})",
         [](Animator& a) { a.SetFloat("P", 1.4f); }, [](Animator& a) { a.SetFloat("P", 1.5f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine fresh;  // every case writes its own controller under the same name
        AssetDatabase& freshDb = fresh.GetSystem<AssetDatabase>();
        // Set before the load, so that the name `Anim/Case` is looked up among this test's files.
        freshDb.SetRoot(files.Dir());
        Write("resources/Anim/Case.json", OneTransition(c.type, c.condition));
        auto controller = Resources::Load<AnimatorController>("Anim/Case");
        ASSERT_TRUE(controller);
        SceneObject& figure = MakeFigure();
        Animator& animator = figure.AddComponent<Animator>();
        animator.SetController(controller);

        c.stay(animator);
        // Several frames, so a transition that fires late is caught too.
        fresh.RunFrames(3);
        EXPECT_EQ(animator.CurrentStateName(0), "A");
        EXPECT_NEAR(TurnX(animator, ARM), 0.0f, DEGREES);
        c.go(animator);
        fresh.Step();
        EXPECT_EQ(animator.CurrentStateName(0), "B");
        EXPECT_NEAR(TurnX(animator, ARM), 90.0f, DEGREES)
            << "an instant transition shows B in the same frame";
        // Has force only in the trigger case, where taking the transition must clear P. For the
        // other types P is no trigger and this reads false anyway.
        EXPECT_FALSE(animator.IsTriggerSet("P"));
    }
}

TEST_F(ControllerTest, ExitTimeStartsACrossFadeWhoseRotationsInterpolate) {
    Animator& animator = Animate(SWING_THEN_STILL);
    // Chosen so that the clip and the fade end on whole frames: 20 for the swing of 0.5 s, 10 for
    // the fade of 0.25 s.
    const float dt = 0.025f;
    engine.RunFrames(10, dt);  // 0.25 s: half way through the swing
    EXPECT_EQ(animator.CurrentStateName(0), "Swing");
    EXPECT_FALSE(animator.IsInTransition(0));
    EXPECT_NEAR(animator.NormalizedTime(0), 0.5f, 1e-4f);
    EXPECT_NEAR(TurnX(animator, ARM), 60.0f, DEGREES);

    engine.RunFrames(10, dt);  // 0.5 s: the swing's end, where the cross-fade begins
    EXPECT_TRUE(animator.IsInTransition(0));
    EXPECT_EQ(animator.NextStateName(0), "Still");
    // The fade starts on this very frame and has no weight yet, so the arm shows the swing's full
    // 120 degrees.
    EXPECT_NEAR(TurnX(animator, ARM), 120.0f, DEGREES);

    engine.RunFrames(5, dt);  // half way through the cross-fade: the swing holds its end pose
    EXPECT_TRUE(animator.IsInTransition(0));
    // 0.125 s of 0.25 s: half way from the held 120 to the 0 of Still.
    EXPECT_NEAR(TurnX(animator, ARM), 60.0f, DEGREES);
    engine.RunFrames(1, dt);
    // 0.15 s of 0.25 s is 0.6 of the fade, which leaves 0.4 of 120 degrees.
    EXPECT_NEAR(TurnX(animator, ARM), 48.0f, DEGREES);

    engine.RunFrames(4, dt);  // 0.75 s: the cross-fade is over
    EXPECT_FALSE(animator.IsInTransition(0));
    EXPECT_EQ(animator.CurrentStateName(0), "Still");
    // Outside a transition the next state's name is empty.
    EXPECT_EQ(animator.NextStateName(0), "");
    EXPECT_NEAR(TurnX(animator, ARM), 0.0f, DEGREES);
}

TEST_F(ControllerTest, AFrameThatCrossesTheExitTimeStartsTheCrossFadeAtTheExitTime) {
    // 0.6 s in two long frames and in 36 short ones: the fade began at 0.5 s either way, so it
    // is 0.4 of the way from 120 to 0 degrees.
    Animator& coarse = Animate(SWING_THEN_STILL, "Coarse");
    engine.Step(0.3f);
    engine.Step(0.3f);
    // The second step ends 0.1 s past the exit time, and 0.1 / 0.25 is 0.4, so 0.6 of 120 degrees
    // is left. A fade that began only at the end of that step would still show 120.
    EXPECT_NEAR(TurnX(coarse, ARM), 72.0f, DEGREES);

    // A second engine, so that the 36 short frames drive this figure alone. It loads the same
    // controller from the same folder.
    Engine other;
    other.GetSystem<AssetDatabase>().SetRoot(files.Dir());
    SceneObject& figure = MakeFigure("Fine");
    Animator& fine = figure.AddComponent<Animator>();
    fine.SetController(Resources::Load<AnimatorController>("Anim/Test"));
    other.RunFrames(36, 1.0f / 60.0f);
    EXPECT_NEAR(TurnX(fine, ARM), 72.0f, DEGREES);
}

TEST_F(ControllerTest, ATriggerStaysSetUntilATransitionTakesIt) {
    Animator& animator = Animate(R"({"type": "AnimatorController",
        "_parameters": [{"Name": "Go", "Type": "Trigger"}],
        "_layers": [{"Name": "Base",
            "States": [{"Name": "Still", "Clip": "Anim/Still"}, {"Name": "Swing", "Clip": "Anim/Swing"}],
            "Transitions": [{"From": "Still", "To": "Swing", "Conditions": [{"Parameter": "Go"}]},
                            {"From": "Swing", "To": "Still", "HasExitTime": true}]}]})");
    // The step that takes the trigger also plays the first frame of the swing, so 29 more frames
    // bring it to its end.
    animator.SetTrigger("Go");
    engine.Step();
    EXPECT_EQ(animator.CurrentStateName(0), "Swing");
    EXPECT_FALSE(animator.IsTriggerSet("Go")) << "taken, so cleared";

    // Set while nothing can take it, it waits: the swing ends, Still takes it at once.
    animator.SetTrigger("Go");
    // 29 of the swing's 30 frames have now been played, and Swing has no transition that asks for
    // the trigger.
    engine.RunFrames(28);
    EXPECT_EQ(animator.CurrentStateName(0), "Swing");
    EXPECT_TRUE(animator.IsTriggerSet("Go"));
    engine.RunFrames(1);
    EXPECT_EQ(animator.CurrentStateName(0), "Swing");
    // Two transitions ran within one step: Swing to Still at the exit time, then Still to Swing by
    // the waiting trigger. The new swing starts with what was left of the step, next to nothing; a
    // whole frame would read about 0.033.
    EXPECT_LT(animator.NormalizedTime(0), 0.01f) << "a fresh swing";
    EXPECT_FALSE(animator.IsTriggerSet("Go"));

    // Exactly one more swing. With the trigger spent, Still has nothing that would take it back.
    engine.RunFrames(30);
    EXPECT_EQ(animator.CurrentStateName(0), "Still");
    engine.RunFrames(60);
    EXPECT_EQ(animator.CurrentStateName(0), "Still") << "one trigger, one swing";
}

TEST_F(ControllerTest, AnyStateTransitionsLeaveEveryStateAndRestartOnlyWhenAllowed) {
    Animator& animator = Animate(R"({"type": "AnimatorController",
        "_parameters": [{"Name": "Death", "Type": "Bool"}, {"Name": "Hit", "Type": "Trigger"},
                        {"Name": "Running", "Type": "Bool"}],
        "_layers": [{"Name": "Base",
            "States": [{"Name": "Idle", "Clip": "Anim/Still"}, {"Name": "Run", "Clip": "Anim/Run"},
                       {"Name": "Dead", "Clip": "Anim/Wave"}, {"Name": "Flinch", "Clip": "Anim/Swing"}],
            "Transitions": [{"From": "Idle", "To": "Run", "Conditions": [{"Parameter": "Running"}]}],
            "AnyStateTransitions": [
                {"To": "Dead", "Conditions": [{"Parameter": "Death"}]},
                {"To": "Flinch", "Conditions": [{"Parameter": "Hit"}], "ToSelf": true}]}]})");
    // Left on for the rest of the test. It only leads out of Idle, so it does not disturb the
    // later states.
    animator.SetBool("Running", true);
    engine.Step();
    EXPECT_EQ(animator.CurrentStateName(0), "Run");

    animator.SetTrigger("Hit");
    engine.RunFrames(6);
    EXPECT_EQ(animator.CurrentStateName(0), "Flinch");
    // Six of the swing's 30 frames.
    EXPECT_NEAR(animator.NormalizedTime(0), 0.2f, 1e-3f);
    animator.SetTrigger("Hit");  // may restart itself
    engine.Step();
    // One frame of 30: the swing began again instead of going on to seven.
    EXPECT_NEAR(animator.NormalizedTime(0), 1.0f / 30.0f, 1e-3f);

    animator.SetBool("Death", true);
    // Death stays true and matches on every frame. Without "ToSelf" the transition is passed over
    // once Dead is playing, so the time runs on to 0.5; restarting each frame would keep it near
    // 0.
    engine.RunFrames(30);
    EXPECT_EQ(animator.CurrentStateName(0), "Dead");
    EXPECT_NEAR(animator.NormalizedTime(0), 0.5f, 1e-3f)
        << "a held bool does not restart the state it leads to";
    EXPECT_NEAR(TurnX(animator, ARM), -45.0f, DEGREES);
}

TEST_F(ControllerTest, PlaySwitchesAtOnceInTheFirstLayerThatHasTheState) {
    Animator& animator = Animate(R"({"type": "AnimatorController",
        "_parameters": [{"Name": "Running", "Type": "Bool"}],
        "_layers": [
            {"Name": "Base",
             "States": [{"Name": "Still", "Clip": "Anim/Still"}, {"Name": "Run", "Clip": "Anim/Run"},
                        {"Name": "Shared", "Clip": "Anim/Swing"}],
             "Transitions": [{"From": "Still", "To": "Run", "Conditions": [{"Parameter": "Running"}], "Duration": 0.5}]},
            {"Name": "UpperBody", "Mask": ["Hips/Spine"],
             "States": [{"Name": "Empty"}, {"Name": "KnockBack", "Clip": "Anim/Wave"},
                        {"Name": "Shared", "Clip": "Anim/Run"}]}]})");
    engine.Step();
    EXPECT_TRUE(animator.Play("KnockBack"));
    EXPECT_EQ(animator.CurrentStateName(1), "KnockBack") << "switched during the call";
    EXPECT_FALSE(animator.IsInTransition(1));
    EXPECT_EQ(animator.CurrentStateName(0), "Still");
    engine.Step();
    EXPECT_NEAR(TurnX(animator, ARM), -45.0f, DEGREES) << "no cross-fade from the base pose";
    // The leg is outside the upper body's mask and shows the base layer's Still.
    EXPECT_NEAR(TurnX(animator, LEG), 0.0f, DEGREES);

    // Both layers have a state of this name; the first one takes it and the second keeps playing
    // what it had.
    EXPECT_TRUE(animator.Play("Shared"));
    EXPECT_EQ(animator.CurrentStateName(0), "Shared");
    EXPECT_EQ(animator.CurrentStateName(1), "KnockBack");

    // A cross-fade under way is dropped.
    EXPECT_TRUE(animator.Play("Still"));
    animator.SetBool("Running", true);
    engine.RunFrames(6);
    ASSERT_TRUE(animator.IsInTransition(0));
    // 0.1 s into a fade of 0.5 s is 0.2 of the way to 90 degrees. The leg is measured because the
    // upper layer covers the arm.
    EXPECT_NEAR(TurnX(animator, LEG), 18.0f, DEGREES);
    animator.SetBool("Running", false);
    EXPECT_TRUE(animator.Play("Run"));
    EXPECT_FALSE(animator.IsInTransition(0));
    engine.Step();
    // The full 90 in one step: nothing of the dropped fade is blended in.
    EXPECT_NEAR(TurnX(animator, LEG), 90.0f, DEGREES);

    // Playing the state that plays starts it over.
    engine.RunFrames(20);
    EXPECT_GT(animator.NormalizedTime(0), 0.3f);
    EXPECT_TRUE(animator.Play("Run"));
    // Read before the next step, so the restart took place inside Play.
    EXPECT_FLOAT_EQ(animator.NormalizedTime(0), 0.0f);

    EXPECT_FALSE(animator.Play("Nowhere"));
    // A name that no layer knows changes nothing in either layer.
    EXPECT_EQ(animator.CurrentStateName(0), "Run");
    EXPECT_EQ(animator.CurrentStateName(1), "KnockBack");
}

TEST_F(ControllerTest, SpeedScalesPlaybackAndADisabledAnimatorLeavesThePoseAlone) {
    Animator& animator = Animate(SWING_THEN_STILL);
    animator.SetSpeed(2.0f);
    engine.Step(0.125f);
    // 0.125 s at double speed is 0.25 s of the clip, half of 120 degrees.
    EXPECT_NEAR(TurnX(animator, ARM), 60.0f, DEGREES);
    animator.SetSpeed(0.5f);
    engine.Step(0.125f);
    // 0.125 s at half speed adds 0.0625 s, or 15 degrees. A new speed affects only the time still
    // to come.
    EXPECT_NEAR(TurnX(animator, ARM), 75.0f, DEGREES);
    animator.SetSpeed(-1.0f);
    // A negative speed is stored as 0, so the animator holds its pose.
    EXPECT_FLOAT_EQ(animator.Speed(), 0.0f) << "no playing backwards";
    engine.Step(0.125f);
    EXPECT_NEAR(TurnX(animator, ARM), 75.0f, DEGREES);

    // A state's own speed multiplies the animator's.
    animator.SetSpeed(2.0f);
    ASSERT_TRUE(animator.Play("SlowSwing"));
    engine.Step(0.1f);
    // The state's 0.5 and the animator's 2 cancel out: 0.1 s of the clip, 24 degrees.
    EXPECT_NEAR(TurnX(animator, ARM), 24.0f, DEGREES);

    animator.SetSpeed(1.0f);
    animator.SetEnabled(false);
    // An angle the clip would not show at this moment, so a write by the disabled animator would
    // be noticed.
    Part(animator, ARM).SetLocalRotation(Quat::Euler(10, 0, 0));
    const float before = animator.NormalizedTime(0);
    engine.RunFrames(20);
    EXPECT_NEAR(TurnX(animator, ARM), 10.0f, DEGREES) << "what code set stays while disabled";
    EXPECT_FLOAT_EQ(animator.NormalizedTime(0), before) << "and time stands still";

    animator.SetEnabled(true);
    engine.Step(0.1f);
    // The state's speed of 0.5 still applies: 0.05 s adds 12 degrees to the 24 reached before, and
    // the 10 set by hand are overwritten.
    EXPECT_NEAR(TurnX(animator, ARM), 36.0f, DEGREES) << "playing on from where it stopped";
}

TEST_F(ControllerTest, ATimeScaleOfZeroFreezesAnimators) {
    Animator& animator = Animate(SWING_THEN_STILL);
    engine.RunFrames(15);
    EXPECT_NEAR(TurnX(animator, ARM), 60.0f, DEGREES);
    // Only game time stops. The engine goes on stepping, and each of the 30 frames adds nothing to
    // the clip.
    Time::SetTimeScale(0.0f);
    engine.RunFrames(30);
    EXPECT_NEAR(TurnX(animator, ARM), 60.0f, DEGREES);
    EXPECT_NEAR(animator.NormalizedTime(0), 0.5f, 1e-4f);
    Time::SetTimeScale(0.5f);
    engine.RunFrames(12);
    // 12 frames are 0.2 s, halved by the scale to 0.1 s, which adds 24 degrees to 60.
    EXPECT_NEAR(TurnX(animator, ARM), 84.0f, DEGREES) << "0.1 s of game time";
}
