// What the pose is made of: layers and their masks, channels the playing states leave alone,
// transforms no clip names, and how clips sample between their keys.
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "tests/engine/anim/AnimFixture.h"

using namespace engine;
using namespace animtest;

namespace {

class PoseTest : public AnimFixture {};

/// Base: Run (arm and leg at 90) or Still; UpperBody, masking the spine and all below it:
/// Empty (no clip) or Wave (arm and leg at -45).
const char* TWO_LAYERS = R"({"type": "AnimatorController",
    "_parameters": [{"Name": "Waving", "Type": "Bool"}, {"Name": "Running", "Type": "Bool"}],
    "_layers": [
        {"Name": "Base", "DefaultState": "Run",
         "States": [{"Name": "Still", "Clip": "Anim/Still"}, {"Name": "Run", "Clip": "Anim/Run"}],
         "Transitions": [{"From": "Run", "To": "Still", "Conditions": [{"Parameter": "Running", "Mode": "False"}]},
                         {"From": "Still", "To": "Run", "Conditions": [{"Parameter": "Running"}]}]},
        {"Name": "UpperBody", "Mask": ["Hips/Spine"],
         "States": [{"Name": "Empty"}, {"Name": "Wave", "Clip": "Anim/Wave"}],
         "Transitions": [{"From": "Empty", "To": "Wave", "Conditions": [{"Parameter": "Waving"}], "Duration": 0.2},
                         {"From": "Wave", "To": "Empty", "Conditions": [{"Parameter": "Waving", "Mode": "False"}],
                          "Duration": 0.2}]}]})";

}  // namespace

TEST_F(PoseTest, AnUpperBodyLayerMovesTheTransformsItMasksAndTheLegsKeepTheBasePose) {
    Animator& animator = Animate(TWO_LAYERS);
    animator.SetBool("Running", true);
    engine.Step();
    EXPECT_NEAR(TurnX(animator, ARM), 90.0f, DEGREES) << "an empty upper state leaves the base pose";
    EXPECT_NEAR(TurnX(animator, LEG), 90.0f, DEGREES);

    animator.SetBool("Waving", true);
    engine.RunFrames(6);  // 0.1 s: half way into the wave
    EXPECT_NEAR(TurnX(animator, ARM), 22.5f, DEGREES);
    EXPECT_NEAR(TurnX(animator, LEG), 90.0f, DEGREES);
    engine.RunFrames(6);
    EXPECT_NEAR(TurnX(animator, ARM), -45.0f, DEGREES);
    EXPECT_NEAR(TurnX(animator, LEG), 90.0f, DEGREES) << "the wave's leg curve lies outside the mask";

    // The layer's weight mixes it over the base.
    animator.SetLayerWeight(1, 0.5f);
    engine.Step();
    EXPECT_NEAR(TurnX(animator, ARM), 22.5f, DEGREES);
    animator.SetLayerWeight(1, 0.0f);
    engine.Step();
    EXPECT_NEAR(TurnX(animator, ARM), 90.0f, DEGREES);
    animator.SetLayerWeight(1, 1.0f);

    // The base changes under the held wave: only the legs follow.
    animator.SetBool("Running", false);
    engine.Step();
    EXPECT_EQ(animator.CurrentStateName(0), "Still");
    EXPECT_NEAR(TurnX(animator, ARM), -45.0f, DEGREES);
    EXPECT_NEAR(TurnX(animator, LEG), 0.0f, DEGREES);

    animator.SetBool("Waving", false);
    engine.RunFrames(12);
    EXPECT_NEAR(TurnX(animator, ARM), 0.0f, DEGREES) << "faded back to the base";
}

TEST_F(PoseTest, ChannelsTheStatesLeaveAloneGoBackAndOtherTransformsKeepWhatCodeGaveThem) {
    // Swing animates only the arm; Run animates the leg too.
    Animator& animator = Animate(R"({"type": "AnimatorController",
        "_parameters": [{"Name": "Running", "Type": "Bool", "DefaultBool": true}],
        "_layers": [{"Name": "Base",
            "States": [{"Name": "Run", "Clip": "Anim/Run"}, {"Name": "Swing", "Clip": "Anim/Swing"}],
            "Transitions": [{"From": "Run", "To": "Swing", "Conditions": [{"Parameter": "Running", "Mode": "False"}],
                             "Duration": 0.1}]}]})");
    Transform& leg = Part(animator, LEG);
    Transform& head = Part(animator, "Hips/Spine/Head");
    Transform& arm = Part(animator, ARM);
    engine.Step();
    EXPECT_NEAR(TurnX(animator, LEG), 90.0f, DEGREES);

    // Code moves what no clip animates, and the arm's position (its clips only turn it).
    head.SetLocalRotation(Quat::Euler(0, 30, 0));
    head.SetLocalPosition({0, 0.4f, 0});
    arm.SetLocalPosition({0.3f, 0, 0});
    animator.SetBool("Running", false);
    engine.RunFrames(3);  // half way into Swing: the leg is fading back to where it was
    EXPECT_NEAR(TurnX(animator, LEG), 45.0f, DEGREES);
    engine.RunFrames(30);
    EXPECT_NEAR(TurnX(animator, LEG), 0.0f, DEGREES) << "back to its pose from before the controller";
    EXPECT_LT(Quat::Angle(head.LocalRotation(), Quat::Euler(0, 30, 0)), 0.2f);
    EXPECT_EQ(head.LocalPosition(), Vec3(0, 0.4f, 0));
    EXPECT_EQ(arm.LocalPosition(), Vec3(0.3f, 0, 0));

    // A still pose is not written again: to physics an unchanged transform is one at rest.
    const auto version = leg.Version();
    engine.RunFrames(10);
    EXPECT_EQ(leg.Version(), version);
}

TEST_F(PoseTest, ClipsInterpolatePositionsRotationsAndScalesBetweenKeys) {
    Write("resources/Anim/Bob.json", R"({"type": "AnimationClip", "_length": 2, "_loop": true, "_curves": [
        {"Path": "Hips", "Position": [{"Time": 0.5, "Value": [0, 1, 0]}, {"Time": 1.5, "Value": [0, 2, 0]}]},
        {"Path": "Hips/Spine/ArmL/HandL", "Interpolation": "Cubic",
         "Scale": [{"Time": 0, "Value": [1, 1, 1]}, {"Time": 1, "Value": [3, 3, 3]}]},
        {"Path": "Hips/Spine/ArmL",
         "Rotation": [{"Time": 0, "Quaternion": [0, 0, 0, 1]}, {"Time": 1, "Quaternion": [0.5, 0, 0, 0.8660254]}]},
        {"Path": "Hips/LegL", "Rotation": [{"Time": 0, "Value": [0, 0, 0]}, {"Time": 1, "Value": [60, 0, 0]}]}]})");
    Animator& animator = Animate(R"({"type": "AnimatorController", "_layers": [{"Name": "Base",
        "States": [{"Name": "Bob", "Clip": "Anim/Bob"}]}]})");
    Transform& hips = Part(animator, "Hips");
    Transform& hand = Part(animator, "Hips/Spine/ArmL/HandL");
    struct Sample {
        float at;  // seconds played
        float hipsY, handScale, armX, legX;
    };
    // Before the first key and after the last a curve holds the nearest one; the cubic scale
    // eases (a quarter of the way in time is 0.15625 of the way in value); a loop starts over.
    const Sample samples[] = {
        {0.25f, 1.0f, 1.3125f, 15.0f, 15.0f}, {0.5f, 1.0f, 2.0f, 30.0f, 30.0f},
        {1.0f, 1.5f, 3.0f, 60.0f, 60.0f},     {1.75f, 2.0f, 3.0f, 60.0f, 60.0f},
        {2.25f, 1.0f, 1.3125f, 15.0f, 15.0f},
    };
    float played = 0.0f;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.at);
        engine.RunFrames(static_cast<int>(std::lround((s.at - played) / 0.05f)), 0.05f);
        played = s.at;
        EXPECT_NEAR(hips.LocalPosition().y, s.hipsY, 1e-4f);
        EXPECT_NEAR(hand.LocalScale().x, s.handScale, 1e-4f);
        EXPECT_NEAR(hand.LocalScale().z, s.handScale, 1e-4f);
        EXPECT_NEAR(TurnX(animator, ARM), s.armX, DEGREES) << "quaternion keys";
        EXPECT_NEAR(TurnX(animator, LEG), s.legX, DEGREES) << "Euler keys";
    }
}

namespace {
/// Reads the arm's turn in Update and in LateUpdate.
struct ArmWatcher : Behaviour {
    Animator* animator = nullptr;
    float inUpdate = 0.0f, inLateUpdate = 0.0f;
    void Update() override { inUpdate = TurnX(*animator, ARM); }
    void LateUpdate() override { inLateUpdate = TurnX(*animator, ARM); }
};
}  // namespace

TEST_F(PoseTest, ThePoseIsWrittenAfterUpdateAndBeforeLateUpdate) {
    Animator& animator = Animate(R"({"type": "AnimatorController", "_layers": [{"Name": "Base",
        "States": [{"Name": "Swing", "Clip": "Anim/Swing"}]}]})");
    auto& watcher = SceneObject::Create("Watcher").AddComponent<ArmWatcher>();
    watcher.animator = &animator;
    engine.RunFrames(15, 0.025f);  // the swing at 0.375 s: 90 degrees
    EXPECT_NEAR(watcher.inUpdate, 84.0f, DEGREES) << "Update sees the pose of the frame before";
    EXPECT_NEAR(watcher.inLateUpdate, 90.0f, DEGREES) << "LateUpdate sees this frame's";
}

TEST_F(PoseTest, AControllerThatDoesNotFitTheFigureIsRefusedAndTheOldOneKeepsPlaying) {
    Animator& animator = Animate(R"({"type": "AnimatorController", "_layers": [{"Name": "Base",
        "States": [{"Name": "Run", "Clip": "Anim/Run"}]}]})");
    auto running = animator.Controller();
    Write("resources/Anim/Tail.json", R"({"type": "AnimationClip", "_length": 1, "_curves": [
        {"Path": "Hips/Tail", "Rotation": [{"Time": 0, "Value": [0, 0, 0]}]}]})");
    auto wagging = Controller("Anim/Wag", R"({"type": "AnimatorController", "_layers": [{"Name": "Base",
        "Mask": ["Hips/Wing"], "States": [{"Name": "Wag", "Clip": "Anim/Tail"}]}]})");
    ASSERT_TRUE(wagging);
    try {
        animator.SetController(wagging);
        ADD_FAILURE() << "refused";
    } catch (const std::invalid_argument& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("state 'Wag' of layer 'Base' animates 'Hips/Tail' (clip 'Anim/Tail')"),
                  std::string::npos);
        EXPECT_NE(what.find("layer 'Base' masks 'Hips/Wing'"), std::string::npos) << "every fault at once";
    }
    EXPECT_EQ(animator.Controller(), running);
    engine.Step();
    EXPECT_NEAR(TurnX(animator, LEG), 90.0f, DEGREES);
}

TEST_F(PoseTest, APartDestroyedWhileAnimatedIsLeftOut) {
    Animator& animator = Animate(TWO_LAYERS);
    animator.SetBool("Running", true);
    engine.Step();
    engine.DestroyImmediate(Part(animator, ARM).GetSceneObject());
    animator.SetBool("Waving", true);
    engine.RunFrames(30);
    EXPECT_NEAR(TurnX(animator, LEG), 90.0f, DEGREES) << "the rest of the figure plays on";
}
