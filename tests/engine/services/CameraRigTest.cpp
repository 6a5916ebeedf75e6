// Camera rigs follow and aim with damping, the brain shows the best rig and blends between rigs,
// and impulses shake the view: all stepped headlessly at 1/60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/math/Quat.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/CameraBrain.h"
#include "engine/services/CameraImpulseShape.h"
#include "engine/services/CameraImpulseSource.h"
#include "engine/services/CameraRig.h"
#include "engine/services/CameraRigSystem.h"
#include "tests/support/Expectations.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempAssets.h"

using namespace engine;

namespace {

using testsupport::Near;

// The pose is set before the component is added, so the rig starts from it. Yaw is in degrees
// about the vertical axis, and 90 looks along +x.
CameraRig& MakeRig(const std::string& name, Vec3 position, float yaw = 0.0f, int priority = 10) {
    SceneObject& o = SceneObject::Create(name);
    o.GetTransform().SetPositionAndRotation(position, Quat::Euler(0, yaw, 0));
    CameraRig& rig = o.AddComponent<CameraRig>();
    rig.SetPriority(priority);
    return rig;
}

Transform& MakePoint(const std::string& name, Vec3 position) {
    Transform& t = SceneObject::Create(name).GetTransform();
    t.SetPosition(position);
    return t;
}

// The blend is in seconds. Zero makes the brain cut, which suits tests that look at a single
// frame.
CameraBrain& MakeCamera(float blend = 1.0f) {
    CameraBrain& brain = SceneObject::Create("Main Camera").AddComponent<CameraBrain>();
    brain.SetDefaultBlend(blend);
    return brain;
}

// ------------------------------------------------------------------ rigs

TEST(CameraRigTest, FollowAndLookAtCloseNinetyNinePercentOfTheGapInTheirDampingTime) {
    Engine engine;
    Transform& body = MakePoint("Body", {0, 0, 0});
    Transform& look = MakePoint("Look", {0, 1.5f, 10});
    CameraRig& follower = MakeRig("Follower", {5, 5, 5});
    follower.SetFollow(&body);
    follower.SetFollowOffset({0, 1.5f, 0});
    follower.SetFollowDamping(0.5f);
    // Turned 45 degrees away from a target that lies straight ahead, so the first step has a
    // visible error to remove.
    CameraRig& aimer = MakeRig("Aimer", {0, 1.5f, 0}, 45);
    aimer.SetLookAt(&look);
    aimer.SetLookAtDamping(0.5f);

    // The first step has to come before the targets move: it uses up the landing at once, and
    // later changes are damped.
    engine.Step();
    EXPECT_TRUE(Near(follower.GetTransform().Position(), {0, 1.5f, 0}, 1e-3f))
        << "an activated rig lands at once";
    EXPECT_LT(Quat::Angle(aimer.GetTransform().Rotation(), Quat::Identity()), 0.01f);

    body.SetPosition({10, 0, 0});
    look.SetPosition({10, 1.5f, 0});
    const Quat right = Quat::Euler(0, 90, 0);
    // The gap left after t seconds is 0.01^(t / damping) of what it was.
    struct Check {
        int frames;
        float remaining;
    };
    // The frame counts add up to 15, 30 and 60, or 0.25, 0.5 and 1 s. With a damping of 0.5 the
    // first leaves 0.01^0.5 = 0.1 of the gap, so the follower is at x = 9 and the aimer is 9
    // degrees short of 90.
    for (Check c : {Check{15, 0.1f}, Check{15, 0.01f}, Check{30, 0.0001f}}) {
        engine.RunFrames(c.frames);
        EXPECT_TRUE(Near(follower.GetTransform().Position(), {10 - 10 * c.remaining, 1.5f, 0}, 1e-3f))
            << "remaining " << c.remaining;
        EXPECT_NEAR(Quat::Angle(aimer.GetTransform().Rotation(), right), 90 * c.remaining, 0.05f)
            << "remaining " << c.remaining;
    }
}

TEST(CameraRigTest, TheFollowOffsetIsAlongTheWorldOrTheTargetsAxes) {
    struct Case {
        CameraRig::OffsetSpace space;
        Vec3 expected;
    };
    // World adds the offset as it stands: (3, 0, 0) + (0, 1, -2) = (3, 1, -2). For Target the
    // body's yaw of 90 turns 2 back into -2 along x, which gives (1, 1, 0).
    for (Case c :
         {Case{CameraRig::OffsetSpace::World, {3, 1, -2}}, Case{CameraRig::OffsetSpace::Target, {1, 1, 0}}}) {
        Engine engine;
        Transform& body = MakePoint("Body", {3, 0, 0});
        body.SetRotation(Quat::Euler(0, 90, 0));  // facing +x, so its back is -x
        CameraRig& rig = MakeRig("Rig", {});
        rig.SetFollow(&body);
        rig.SetFollowOffset({0, 1, -2});
        rig.SetOffsetSpace(c.space);
        // One step is enough, since a newly activated rig goes to its place without damping.
        engine.Step();
        EXPECT_TRUE(Near(rig.GetTransform().Position(), c.expected, 1e-3f)) << static_cast<int>(c.space);
    }
}

TEST(CameraRigTest, ARigWithoutTargetsKeepsItsPoseWhetherClearedOrDestroyed) {
    Engine engine;
    testsupport::LogCapture log;
    Transform& body = MakePoint("Body", {0, 0, 0});
    Transform& look = MakePoint("Look", {0, 0, 10});
    CameraRig& cleared = MakeRig("Cleared", {});
    CameraRig& orphaned = MakeRig("Orphaned", {});
    // Both rigs get the same targets and damping, so the two ways of losing a target start from
    // the same motion.
    for (CameraRig* rig : {&cleared, &orphaned}) {
        rig->SetFollow(&body);
        rig->SetLookAt(&look);
        rig->SetFollowDamping(1.0f);
        rig->SetLookAtDamping(1.0f);
    }
    engine.Step();
    body.SetPosition({8, 0, 0});
    look.SetPosition({-10, 0, 0});
    engine.RunFrames(10);  // half-way somewhere

    const Vec3 keptPosition = cleared.GetTransform().Position();
    const Quat keptRotation = cleared.GetTransform().Rotation();
    // Makes sure the rig was caught on its way. Ten frames are 1/6 s, which at a damping of 1
    // leaves about 0.46 of the gap, so a rig that went on following would visibly move.
    ASSERT_GT(keptPosition.x, 0.5f);
    ASSERT_LT(keptPosition.x, 7.5f);
    cleared.SetFollow(nullptr);
    cleared.SetLookAt(nullptr);
    engine.RunFrames(30);
    // Compared exactly, not with Near: without targets the pose must not drift even by a rounding
    // error.
    EXPECT_EQ(cleared.GetTransform().Position(), keptPosition);
    EXPECT_EQ(cleared.GetTransform().Rotation(), keptRotation);
    EXPECT_EQ(cleared.Follow(), nullptr);

    // A destroyed target reads as cleared; the rig stays put and nothing fails.
    const Vec3 orphanPosition = orphaned.GetTransform().Position();
    // The orphaned rig has followed for 40 frames by now, 2/3 s, and still has about 0.05 of its
    // gap to go. It would move on if the destroyed body still pulled it.
    Engine::Current().DestroyImmediate(body.GetSceneObject());
    Engine::Current().DestroyImmediate(look.GetSceneObject());
    engine.RunFrames(5);
    EXPECT_EQ(orphaned.GetTransform().Position(), orphanPosition);
    EXPECT_EQ(orphaned.Follow(), nullptr);
    EXPECT_EQ(log.ErrorCount(), 0);

    // Without targets the pose is the transform's own, so code (or a tween) can move it.
    cleared.GetTransform().SetLocalEulerAngles({-13.5f, 7, 0});
    // The step gives the rig system a chance to overwrite the new angles, which it must not do.
    engine.Step();
    EXPECT_LT(Quat::Angle(cleared.GetTransform().Rotation(), Quat::Euler(-13.5f, 7, 0)), 0.01f);
}

// A behaviour that moves its object in LateUpdate, late in the order.
class LateMover : public Behaviour {
  public:
    Vec3 step{1, 0, 0};
    // Adds to the present position, so the object is one step further after each frame.
    void LateUpdate() override { GetTransform().SetPosition(GetTransform().Position() + step); }
};

// Records where the camera is when the renderer's turn comes.
class RenderProbe : public EngineSystem {
  public:
    // GetSystem builds the system on first request and hands it the engine, which the probe does
    // not need.
    explicit RenderProbe(Engine&) {}
    void OnRender() override {
        // Until a test sets the camera, nothing is recorded and seen stays at zero.
        if (camera) seen = camera->Position();
    }
    int Order() const override { return 1000; }
    // Borrowed from the test, which must keep the camera alive while the engine steps.
    Transform* camera = nullptr;
    Vec3 seen{};
};

TEST(CameraRigTest, TheCameraIsPlacedAfterLateUpdateAndBeforeDrawing) {
    Engine engine;
    // The late order puts the body's move behind behaviours of lower order, so a camera placed too
    // early in the frame would miss it.
    SceneObject::SetExecutionOrder(typeid(LateMover), 500);
    Transform& body = MakePoint("Body", {0, 0, 0});
    body.GetSceneObject().AddComponent<LateMover>();
    CameraRig& rig = MakeRig("Rig", {});
    rig.SetFollow(&body);
    rig.SetFollowOffset({0, 2, 0});
    CameraBrain& brain = MakeCamera();
    RenderProbe& probe = engine.GetSystem<RenderProbe>();
    probe.camera = &brain.GetTransform();
    for (int frame = 1; frame <= 3; ++frame) {
        engine.Step();
        // After frame n the body is at x = n, and the drawn camera must be there too. A camera
        // placed before LateUpdate, or after drawing, would show an earlier position.
        EXPECT_TRUE(Near(probe.seen, {static_cast<float>(frame), 2, 0}, 1e-3f)) << "frame " << frame;
    }
    // The order is set for the type through a static call, not on this test's objects, so it is
    // put back for the tests that follow.
    SceneObject::SetExecutionOrder(typeid(LateMover), 0);
}

// ------------------------------------------------------------------ brain

TEST(CameraRigTest, TheBrainShowsTheLiveRigOfHighestPriorityTheLatestOfEquals) {
    Engine engine;
    CameraBrain& brain = MakeCamera(0.0f);  // cuts, so each frame shows the choice
    // The rigs differ in x, so the camera's x alone tells which one is shown.
    CameraRig& low = MakeRig("Low", {1, 0, 0}, 0, 5);
    CameraRig& high = MakeRig("High", {2, 0, 0}, 0, 20);
    CameraRig& alsoHigh = MakeRig("AlsoHigh", {3, 0, 0}, 0, 20);
    // Steps one frame before reading, because the brain makes its choice during the frame. A
    // change made between two calls shows up in the second.
    auto shown = [&] {
        engine.Step();
        return brain.GetTransform().Position().x;
    };
    EXPECT_EQ(shown(), 3) << "of equal priorities, the one activated last";
    high.SetEnabled(false);
    high.SetEnabled(true);
    EXPECT_EQ(shown(), 2) << "enabling again counts as activated last";
    high.GetSceneObject().SetActive(false);
    EXPECT_EQ(shown(), 3);
    alsoHigh.SetEnabled(false);
    EXPECT_EQ(shown(), 1);
    // Low now has 30 against 20. High is switched on after it, and so is the latest activated, but
    // that decides between equal priorities alone.
    low.SetPriority(30);
    high.GetSceneObject().SetActive(true);
    EXPECT_EQ(shown(), 1) << "priority can change at any time";
    EXPECT_EQ(brain.ActiveRig(), &low);

    low.SetEnabled(false);
    high.SetEnabled(false);
    // No rig stands at 7, so the value can survive the step only if the brain does not write to
    // the camera.
    brain.GetTransform().SetPosition({7, 7, 7});
    EXPECT_EQ(shown(), 7) << "with no live rig the camera is left alone";
    EXPECT_EQ(brain.ActiveRig(), nullptr);
}

TEST(CameraRigTest, AChangeOfRigEasesInAndOutOverTheBlendTime) {
    Engine engine;
    CameraBrain& brain = MakeCamera(1.0f);
    MakeRig("From", {0, 0, 0}, 0, 10);
    // The camera has to show the first rig before the second exists. Otherwise the brain would cut
    // straight to the rig of higher priority and there would be no blend to measure.
    engine.Step();
    EXPECT_TRUE(Near(brain.GetTransform().Position(), {0, 0, 0}, 1e-3f)) << "the first rig is cut to";
    MakeRig("To", {10, 0, 0}, 90, 20);

    // Eased position 3t^2 - 2t^3 of the way; the rotation turns the same share of 90 degrees.
    struct Check {
        int frames;
        float share;
    };
    // The blend lasts 60 frames, and the checks fall at t = 0.25, 0.5 and 0.75. For 0.25 the share
    // is 3 x 0.0625 - 2 x 0.015625 = 0.15625, so the camera is at x = 1.5625 and has turned about
    // 14 degrees.
    for (Check c : {Check{15, 0.15625f}, Check{15, 0.5f}, Check{15, 0.84375f}}) {
        engine.RunFrames(c.frames);
        EXPECT_TRUE(brain.IsBlending());
        EXPECT_TRUE(Near(brain.GetTransform().Position(), {10 * c.share, 0, 0}, 1e-3f)) << c.share;
        EXPECT_NEAR(Quat::Angle(brain.GetTransform().Rotation(), Quat::Identity()), 90 * c.share, 0.05f);
    }
    // The last 15 frames complete the second, and the blend must be over in that very frame, not
    // one later.
    engine.RunFrames(15);
    EXPECT_FALSE(brain.IsBlending());
    EXPECT_TRUE(Near(brain.GetTransform().Position(), {10, 0, 0}, 1e-3f));
    EXPECT_LT(Quat::Angle(brain.GetTransform().Rotation(), Quat::Euler(0, 90, 0)), 0.01f);
}

TEST(CameraRigTest, ARigSwitchedOffMidBlendLeavesItsLastPoseAndNothingJumps) {
    // Switching off the rig blended from (the old one) and the rig blended to (the new one).
    for (bool offIsOld : {true, false}) {
        SCOPED_TRACE(offIsOld ? "old rig switched off" : "new rig switched off");
        Engine engine;
        CameraBrain& brain = MakeCamera(1.0f);
        Transform& body = MakePoint("Body", {0, 0, 0});
        CameraRig& old = MakeRig("Old", {}, 0, 10);
        old.SetFollow(&body);
        engine.Step();
        CameraRig& fresh = MakeRig("New", {0, 0, 10}, 0, 20);

        // The largest distance the camera covers in one frame. At frame 20 the blend has gone
        // about 0.26 of the way, so a cut back to the old rig would show up as a step of about 2.6
        // units.
        float largestStep = 0.0f;
        Vec3 last = brain.GetTransform().Position();
        Vec3 oldAtSwitchOff{};
        // Ninety frames leave room for a whole second blend of 60 after the switch at frame 20,
        // for the case where the camera has to go back to the old rig.
        for (int frame = 1; frame <= 90; ++frame) {
            body.SetPosition(body.Position() + Vec3(0.02f, 0, 0));  // the old rig walks away
            if (frame == 20) {
                // Read before this frame's step, so it is the pose of the frame before. The body
                // has already moved on, but the rig is switched off before it can follow.
                oldAtSwitchOff = old.GetTransform().Position();
                (offIsOld ? static_cast<Behaviour&>(old) : fresh).SetEnabled(false);
            }
            engine.Step();
            const Vec3 now = brain.GetTransform().Position();
            largestStep = std::max(largestStep, Vec3::Distance(now, last));
            last = now;
            if (offIsOld && frame == 30) {
                // Half-way through the blend from the pose the old rig had when it stopped.
                EXPECT_TRUE(Near(now, Vec3::Lerp(oldAtSwitchOff, {0, 0, 10}, 0.5f), 1e-3f));
            }
        }
        // The fastest a 1 s blend over ~10 units moves in one frame is 1.5 x 10 / 60.
        EXPECT_LT(largestStep, 0.3f);
        EXPECT_FALSE(brain.IsBlending());
        if (offIsOld) {
            EXPECT_TRUE(Near(brain.GetTransform().Position(), {0, 0, 10}, 1e-3f));
        } else {
            EXPECT_EQ(brain.ActiveRig(), &old) << "back to the old rig";
            // The old rig is still following the body, so the camera is compared with where the
            // rig is now, not with where it started.
            EXPECT_TRUE(Near(brain.GetTransform().Position(), old.GetTransform().Position(), 1e-3f));
        }
    }
}

// ------------------------------------------------------------------ impulses

// A plain push: up to 0.2 down and 0.1 forward at a fifth of its half second, then back.
std::shared_ptr<const CameraImpulseShape> PushShape() {
    // An envelope point is a share of the duration and a strength. The peak at 0.2 of 0.5 s comes
    // after 0.1 s, or 6 frames, and the strength then falls in a straight line to zero at frame
    // 30.
    return std::make_shared<CameraImpulseShape>(0.5f, std::vector<Vec2>{{0, 0}, {0.2f, 1}, {1, 0}}, 0.0f,
                                                Vec3(0, -0.2f, 0.1f), Vec3(2, 0, 0));
}

TEST(CameraRigTest, AnImpulsePeaksAtItsAmplitudeTimesTheGainAndEndsAtRest) {
    for (float gain : {1.0f, 2.0f, 0.5f}) {
        SCOPED_TRACE(gain);
        Engine engine;
        CameraBrain& brain = MakeCamera();
        CameraRig& rig = MakeRig("Rig", {0, 1, 0}, 90);  // looking along +x
        CameraImpulseSource& source = rig.GetSceneObject().AddComponent<CameraImpulseSource>();
        source.SetShape(PushShape());
        source.SetAmplitudeGain(gain);
        EXPECT_EQ(source.AmplitudeGain(), gain);
        // Settles the camera on the rig first, so that what is measured later is the impulse
        // alone.
        engine.Step();

        source.GenerateImpulse();
        engine.RunFrames(6);                               // 0.1 s: the peak
        const Vec3 peak(0.1f * gain, 1 - 0.2f * gain, 0);  // forward is +x, offsets are in view space
        EXPECT_TRUE(Near(brain.GetTransform().Position(), peak, 1e-3f));
        // The shape's rotation of 2 degrees about x scales with the gain as well, so a gain of 2
        // turns the view by 4 degrees.
        EXPECT_NEAR(Quat::Angle(brain.GetTransform().Rotation(), Quat::Euler(0, 90, 0)), 2 * gain, 0.01f);
        EXPECT_TRUE(Near(rig.GetTransform().Position(), {0, 1, 0}, 1e-3f)) << "the rig itself is not shaken";

        engine.RunFrames(12);  // 0.3 s: half-way down the envelope
        // At 0.3 s the envelope is at 0.6 of its length, and (1 - 0.6) / (1 - 0.2) = 0.5 of the
        // strength is left, so the offsets are half those of the peak.
        EXPECT_TRUE(Near(brain.GetTransform().Position(), {0.05f * gain, 1 - 0.1f * gain, 0}, 1e-3f));
        engine.RunFrames(12);  // 0.5 s: over
        // Exact equality: a finished impulse must leave no remainder in the pose, and the system
        // must have dropped it from its count.
        EXPECT_EQ(brain.GetTransform().Position(), Vec3(0, 1, 0));
        EXPECT_EQ(engine.GetSystem<CameraRigSystem>().ImpulseCount(), 0u);
    }
}

TEST(CameraRigTest, ImpulsesAddUpAndRunOnGameTime) {
    Engine engine;
    CameraBrain& brain = MakeCamera();
    CameraRig& rig = MakeRig("Rig", {});
    CameraImpulseSource& source = rig.GetSceneObject().AddComponent<CameraImpulseSource>();
    source.SetShape(PushShape());
    engine.Step();
    source.GenerateImpulse();
    source.GenerateImpulse();
    engine.RunFrames(6);
    EXPECT_TRUE(Near(brain.GetTransform().Position(), {0, -0.4f, 0.2f}, 1e-3f)) << "two at once add up";

    engine.SetTimeScale(0.0f);
    // Sixty frames are twice the length of the impulse, so one that ran on unscaled time would be
    // over by now.
    engine.RunFrames(60);
    EXPECT_TRUE(Near(brain.GetTransform().Position(), {0, -0.4f, 0.2f}, 1e-3f))
        << "a paused game holds the shake";
    engine.SetTimeScale(1.0f);
    // With the 6 frames before the pause this makes 30, exactly the half second the impulse lasts.
    engine.RunFrames(24);
    EXPECT_EQ(brain.GetTransform().Position(), Vec3::Zero());
}

TEST(CameraRigTest, ASourceWithoutAShapeWarnsAndEmitsNothing) {
    Engine engine;
    testsupport::LogCapture log;
    CameraImpulseSource& source = SceneObject::Create("Rig").AddComponent<CameraImpulseSource>();
    source.GenerateImpulse();
    EXPECT_TRUE(log.Contains("has no shape"));
    // Read without a step in between, so an impulse could not have been emitted and already run
    // out.
    EXPECT_EQ(engine.GetSystem<CameraRigSystem>().ImpulseCount(), 0u);
}

// The camera's offsets, frame by frame, for one impulse of a shipped shape.
struct Trace {
    // Entry i is the view after frame i + 1 of the impulse, with rotations as Euler angles in
    // degrees. The rig stands unturned at the origin, so these values are the shake itself.
    std::vector<Vec3> position, rotation;
};

Trace Shake(const std::string& shapeName, float gain, int frames) {
    // A fresh engine per call, so two runs differ in the gain alone and can be compared frame by
    // frame. Its asset database is new too and needs its own root.
    Engine engine;
    engine.GetSystem<AssetDatabase>().SetRoot(std::string(CATCHBACK_SOURCE_DIR) + "/assets");
    CameraBrain& brain = MakeCamera();
    CameraRig& rig = MakeRig("Rig", {});
    CameraImpulseSource& source = rig.GetSceneObject().AddComponent<CameraImpulseSource>();
    source.SetShape(Resources::Load<CameraImpulseShape>(shapeName));
    source.SetAmplitudeGain(gain);
    engine.Step();
    source.GenerateImpulse();
    Trace t;
    for (int i = 0; i < frames; ++i) {
        engine.Step();
        t.position.push_back(brain.GetTransform().Position());
        t.rotation.push_back(brain.GetTransform().EulerAngles());
    }
    return t;
}

float Wrapped(float degrees) {
    // Brings angles between 0 and 360 to a signed range. A tilt of -1 degree read as 359 becomes
    // -1 again, and at twice the gain 358 becomes -2, so the doubling can be checked.
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}

TEST(CameraRigTest, TheShippedShapesShakeWithinTheirAmplitudesDoubleAtGainTwoAndSettle) {
    // This engine serves to load the shapes whose limits are checked. The Shake calls build their
    // own engines while it is alive.
    Engine loader;
    loader.GetSystem<AssetDatabase>().SetRoot(std::string(CATCHBACK_SOURCE_DIR) + "/assets");
    for (const char* name : {"CameraImpulses/Bump", "CameraImpulses/Explosion", "CameraImpulses/Rumble"}) {
        SCOPED_TRACE(name);
        auto shape = Resources::Load<CameraImpulseShape>(name);
        ASSERT_TRUE(shape);
        // Rounds up to whole frames and adds two, so the last entries lie past the end of the
        // shape. A duration of 0.5 s gives 32 frames.
        const int frames = static_cast<int>(std::ceil(shape->Duration() * 60)) + 2;
        const Trace once = Shake(name, 1.0f, frames), twice = Shake(name, 2.0f, frames);
        float largest = 0.0f;
        for (int i = 0; i < frames; ++i) {
            for (int axis = 0; axis < 3; ++axis) {
                const float p = once.position[i][axis], r = Wrapped(once.rotation[i][axis]);
                EXPECT_LE(std::fabs(p), std::fabs(shape->PositionAmplitude()[axis]) + 1e-5f) << "frame " << i;
                // Doubling holds frame by frame only if both runs follow the same pattern, so this
                // also checks that a shake is repeatable.
                EXPECT_NEAR(twice.position[i][axis], 2 * p, 1e-5f) << "frame " << i;
                EXPECT_NEAR(Wrapped(twice.rotation[i][axis]), 2 * r, 0.02f) << "frame " << i;
                largest = std::max(largest, std::fabs(p));
            }
        }
        // The upper bounds above would pass for a view that never moves. This asks for at least a
        // quarter of the larger sideways or vertical amplitude in some frame.
        EXPECT_GT(largest, 0.25f * std::max(std::fabs(shape->PositionAmplitude().x),
                                            std::fabs(shape->PositionAmplitude().y)))
            << "it visibly shakes";
        EXPECT_EQ(once.position.back(), Vec3::Zero()) << "and comes to rest";
        EXPECT_EQ(once.rotation.back(), Vec3::Zero());
    }
}

// ------------------------------------------------------------------ content

TEST(CameraRigTest, RigsBrainsAndSourcesAreAuthoredInScenes) {
    testsupport::TempAssets files;
    files.Write("resources/SceneList.json", R"({"type": "SceneList", "_scenes": ["Main"]})");
    // The scene refers to this shape as CameraImpulses/Thud, the path below resources without its
    // extension.
    files.Write("resources/CameraImpulses/Thud.json",
                R"({"type": "CameraImpulseShape", "_duration": 0.25, "_envelope": [[0, 1], [1, 0]],
                    "_frequency": 0, "_position": [0, -0.5, 0], "_rotation": [0, 0, 0]})");
    // The targets are given by name or by a path through the parents. Goal is inactive and has a
    // rig without settings, and the camera must not go to it.
    files.Write("scenes/Main.scene.json", R"({"objects": [
        {"name": "Player", "transform": {"position": [0, 0, 4]}, "children": [{"name": "LookTarget",
            "transform": {"position": [0, 1.6, 10]}}]},
        {"name": "Main Camera", "components": [{"type": "CameraBrain", "_defaultBlend": 0.5}]},
        {"name": "Rigs", "children": [
            {"name": "Playing", "components": [
                {"type": "CameraRig", "_priority": 12, "_follow": "Player", "_lookAt": "Player/LookTarget",
                 "_followOffset": [0, 1.6, 0], "_offsetSpace": "World", "_followDamping": 0.3,
                 "_lookAtDamping": 0.2},
                {"type": "CameraImpulseSource", "_shape": "CameraImpulses/Thud", "_amplitudeGain": 1.5,
                 "_seed": 7}]},
            {"name": "Goal", "active": false, "components": [{"type": "CameraRig"}]}]}
    ]})");
    Engine engine;
    testsupport::LogCapture log;
    AssetDatabase& db = engine.GetSystem<AssetDatabase>();
    db.SetRoot(files.Dir());
    ASSERT_TRUE(db.BuildScene(engine.CreateScene("Main", 0), "Main"));
    EXPECT_EQ(log.ErrorCount(), 0);

    CameraRig* rig = SceneObject::Find("Rigs/Playing")->GetComponent<CameraRig>();
    EXPECT_EQ(rig->Priority(), 12);
    EXPECT_EQ(rig->Follow(), &SceneObject::Find("Player")->GetTransform());
    EXPECT_EQ(rig->LookAt()->Name(), "LookTarget");
    EXPECT_EQ(rig->GetOffsetSpace(), CameraRig::OffsetSpace::World);
    EXPECT_FLOAT_EQ(rig->FollowDamping(), 0.3f);
    EXPECT_FLOAT_EQ(rig->LookAtDamping(), 0.2f);
    CameraBrain* brain = SceneObject::Find("Main Camera")->GetComponent<CameraBrain>();
    EXPECT_FLOAT_EQ(brain->DefaultBlend(), 0.5f);
    CameraImpulseSource* source = SceneObject::Find("Rigs/Playing")->GetComponent<CameraImpulseSource>();
    // The shape has to be there before the next lines read through it.
    ASSERT_TRUE(source->Shape());
    EXPECT_FLOAT_EQ(source->Shape()->Duration(), 0.25f);
    EXPECT_FLOAT_EQ(source->AmplitudeGain(), 1.5f);
    EXPECT_EQ(source->Seed(), 7u);

    engine.Step();
    // The player at (0, 0, 4) plus the offset (0, 1.6, 0). The look target is a child of the
    // player, so it is at (0, 1.6, 14), level with the camera and straight ahead.
    EXPECT_TRUE(Near(brain->GetTransform().Position(), {0, 1.6f, 4}, 1e-3f));
    EXPECT_LT(Vec3::Angle(brain->GetTransform().Forward(), Vec3::Forward()), 0.01f);
    // Buttons and tools reach the impulse by name.
    EXPECT_TRUE(TypeRegistry::Global().Invoke(*source, "GenerateImpulse"));
    engine.Step();
    // The envelope falls from 1 to 0 in 0.25 s, or 15 frames, so 14/15 is left after one. The
    // amplitude is 0.5 x 1.5 = 0.75 downwards, which lowers the camera by 0.7 from 1.6 to 0.9.
    EXPECT_TRUE(Near(brain->GetTransform().Position(), {0, 1.6f - 0.75f * (1 - 1 / 15.0f), 4}, 1e-3f));
}

}  // namespace
