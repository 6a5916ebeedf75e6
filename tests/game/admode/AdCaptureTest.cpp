// The ad-capture variant played in-process on the shipped content with the ad-capture folder laid
// over it: the simplified hands as the finger drives them, their catches, bounces and throws, the
// scripted pick-and-throw shot, the showcase aids, and the variant's cameras.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Screen.h"
#include "engine/services/CameraRig.h"
#include "engine/services/CameraRigSystem.h"
#include "engine/services/Haptics.h"
#include "game/admode/PlayerHandAd.h"
#include "game/admode/PlayerHandsAd.h"
#include "game/admode/ShowCase.h"
#include "game/core/BuildSettings.h"
#include "game/data/GameSetting.h"
#include "game/input/InputManager.h"
#include "game/level/PlayerCameraController.h"
#include "tests/support/Expectations.h"
#include "tests/support/GameWorld.h"

namespace {

using engine::HapticKind;
using engine::Vec3;
using game::Ball;
using game::BallOwner;
using game::GameEventType;
using game::PlayerHandAd;

const std::string OVERLAY = std::string(CATCHBACK_SOURCE_DIR) + "/assets-admode";
constexpr float FRAME = 1.0f / 60.0f;

class AdCaptureTest : public testsupport::GameWorld {
  protected:
    void WriteTestContent(testsupport::TempAssets& a) override {
        // The ad-capture hands under a camera that looks down +z, each resting at the origin of
        // its anchor; the left one takes part only in the second rig.
        a.Write("templates/TestAdRig.template.json", R"({
            "name": "TestAdRig",
            "children": [{"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 1.6, 0]},
                "components": [{"type": "Camera", "_fieldOfView": 60}],
                "children": [{"name": "Hands", "components": [{"type": "PlayerHandsAd", "_allowLeftHand": false,
                        "_rightHand": "Main Camera/Hands/RightRest/Right", "_leftHand": "Main Camera/Hands/LeftRest/Left"}],
                    "children": [
                        {"name": "RightRest", "transform": {"position": [0.45, -0.55, 1.9]},
                         "children": [{"template": "AdCapture/HandAd", "name": "Right"}]},
                        {"name": "LeftRest", "transform": {"position": [-0.45, -0.55, 1.9]},
                         "children": [{"template": "AdCapture/LeftHandAd", "name": "Left"}]}]}]}]
        })");
        a.Write("templates/TestAdRigTwoHands.template.json", R"({
            "template": "TestAdRig", "name": "TestAdRigTwoHands",
            "overrides": {"Main Camera/Hands": {"components": {"PlayerHandsAd": {"_allowLeftHand": true}}}}
        })");
        a.Write("templates/TestShowCase.template.json", R"({
            "name": "TestShowCase", "components": [{"type": "ShowCase", "speed": 0.5}],
            "children": [{"name": "A"}, {"name": "B", "active": false}, {"name": "C"}]
        })");
        a.Write("templates/TestCamMove.template.json", R"({
            "name": "TestCamMove",
            "components": [{"type": "ShowCase_Cam_Mov", "axis": [0, 0.5, 2]}]
        })");
        a.Write("templates/TestHandModels.template.json", R"({
            "name": "TestHandModels",
            "children": [
                {"template": "AdCapture/HandModel", "name": "Left", "components": [{"type": "animation_handsleft"}]},
                {"template": "AdCapture/HandModel", "name": "Right", "components": [{"type": "animation_handsright"}]}]
        })");
    }
    void SetUp() override {
        GameWorld::SetUp();
        engine.GetSystem<engine::AssetDatabase>().SetOverlay(OVERLAY);
        engine::Screen::SetSize(540, 960);
        engine.GetSystem<engine::InputSystem>().SetTouchScreen(true);
    }
    void TearDown() override {
        engine::Screen::Reset();
        GameWorld::TearDown();
    }

    void MakeRig(const char* name = "TestAdRig") {
        engine::SceneObject::Create("GameSetting").AddComponent<game::GameSetting>();
        engine::SceneObject::Create("InputManager").AddComponent<game::InputManager>();
        rig = &Make(name, Vec3::Zero());
        right = &HandAt("Main Camera/Hands/RightRest/Right");
        left = &HandAt("Main Camera/Hands/LeftRest/Left");
        hands = rig->GetTransform()
                    .Find("Main Camera/Hands")
                    ->GetSceneObject()
                    .GetComponent<game::PlayerHandsAd>();
        Frames(2);
    }
    PlayerHandAd& HandAt(const char* path) {
        return *rig->GetTransform().Find(path)->GetSceneObject().GetComponent<PlayerHandAd>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(FRAME);
    }
    void Finger(const char* step, float x, float y, int frames = 1) {
        engine::InputSystem& in = engine.GetSystem<engine::InputSystem>();
        const std::string s = step;
        if (s == "down") in.QueueFingerDown(1, 0, {x, y});
        if (s == "move") in.QueueFingerMove(1, 0, {x, y});
        if (s == "up") in.QueueFingerUp(1, 0, {x, y});
        Frames(frames);
    }
    std::vector<HapticKind> Pulses() {
        std::vector<HapticKind> kinds;
        for (auto& p : engine.GetSystem<engine::Haptics>().Pulses())
            kinds.push_back(p.kind);
        return kinds;
    }
    // A held ball of the hand's, or null.
    static Ball* HeldBall(PlayerHandAd& hand) {
        Ball* ball = hand.GrabbedBall();
        return ball && hand.HasBall() ? ball : nullptr;
    }

    engine::SceneObject* rig = nullptr;
    game::PlayerHandsAd* hands = nullptr;
    PlayerHandAd* right = nullptr;
    PlayerHandAd* left = nullptr;
};

TEST_F(AdCaptureTest, ADragMovesTheRightHandOrTheLeftOneOnceTheRightHoldsABall) {
    // 60 pixels to the right on a screen 960 high, six units of travel per screen height.
    const Vec3 DRAG = Vec3(60.0f * 6.0f / 960.0f, 0, 0);
    struct Case {
        const char* what;
        bool allowLeft, rightBall, rightThrowing, leftBall;
        const char* moved;  // "right", "left" or "none"
    } cases[] = {
        {"one hand, free", false, false, false, false, "right"},
        {"one hand, holding", false, true, false, false, "right"},
        {"one hand, winding up", false, true, true, false, "none"},
        {"two hands, the right free", true, false, false, false, "right"},
        {"two hands, the right holding", true, true, false, false, "left"},
        {"two hands, the right winding up", true, true, true, false, "left"},
        {"two hands, both holding", true, true, false, true, "right"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeRig(c.allowLeft ? "TestAdRigTwoHands" : "TestAdRig");
        if (c.rightBall) right->GenerateBall();
        if (c.leftBall) left->GenerateBall();
        if (c.rightThrowing) {
            hands->StartRoutine(right->StartThrow({0, 0, 20}, 0.0f));
            Frames(1);
        }
        Finger("down", 270, 400);
        const Vec3 rightBefore = right->GetTransform().Position();
        const Vec3 leftBefore = left->GetTransform().Position();
        PlayerHandAd* expected = std::string(c.moved) == "right"  ? right
                                 : std::string(c.moved) == "left" ? left
                                                                  : nullptr;
        EXPECT_EQ(hands->DraggedHand(), expected);
        Finger("move", 330, 400);
        if (!c.rightThrowing) {
            EXPECT_TRUE(testsupport::Near(right->GetTransform().Position() - rightBefore,
                                          expected == right ? DRAG : Vec3::Zero(), 1e-4f));
        }
        EXPECT_TRUE(testsupport::Near(left->GetTransform().Position() - leftBefore,
                                      expected == left ? DRAG : Vec3::Zero(), 1e-4f));
        Finger("up", 330, 400);
        engine::DestroyImmediate(*rig);
        Frames(1);
    }
}

TEST_F(AdCaptureTest, LiftingTheFingerThrowsAtALivingEnemyOnly) {
    struct Case {
        const char* what;
        int living, dead;
        bool thrown;
    } cases[] = {
        {"no enemy", 0, 0, false},
        {"only a dead enemy", 0, 1, false},
        {"a living enemy", 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeRig();
        std::vector<engine::SceneObject*> made;
        for (int i = 0; i < c.living + c.dead; ++i) {
            game::EnemyCore& enemy = Enemy({0, 0, 12});
            enemy.StartAction();
            if (i >= c.living) enemy.ApplyDamage(enemy.GetTransform(), 1);  // dead: untagged
            made.push_back(&enemy.GetSceneObject());
        }
        right->GenerateBall();
        Ball* ball = right->GrabbedBall();
        Finger("down", 270, 400);
        Finger("up", 270, 400, 30);
        EXPECT_EQ(right->HasBall(), !c.thrown);
        EXPECT_EQ(ball->IsHeld(), !c.thrown);
        engine::DestroyImmediate(*rig);
        for (auto* o : made)
            engine::DestroyImmediate(*o);
        if (c.thrown) engine::DestroyImmediate(ball->GetSceneObject());
        Frames(1);
    }
}

TEST_F(AdCaptureTest, AFreeHandCatchesAnEnemyBallAndAHoldingHandSendsItBackForwards) {
    for (bool holding : {false, true}) {
        SCOPED_TRACE(holding ? "holding a ball" : "free");
        MakeRig();
        if (holding) right->GenerateBall();
        Ball* own = right->GrabbedBall();
        engine.GetSystem<engine::Haptics>().ClearPulses();
        const int caughtBefore = events.Count(GameEventType::BallCaught);
        const Vec3 palm = right->GetTransform().Position() + Vec3(0, 0.12f, 0.05f);
        Ball& incoming = testsupport::GameWorld::HeldBall(palm + Vec3(0.6f, 0.3f, 4), BallOwner::Enemy);
        incoming.FireUsingTween(palm, 0.4f);
        Frames(40);
        if (!holding) {
            EXPECT_EQ(events.Count(GameEventType::BallCaught), caughtBefore + 1);
            EXPECT_EQ(Pulses(), std::vector<HapticKind>{HapticKind::HeavyImpact});
            EXPECT_EQ(HeldBall(*right), &incoming);
            EXPECT_EQ(incoming.Owner(), BallOwner::Player);
            EXPECT_TRUE(testsupport::Near(incoming.GetTransform().LocalPosition(), Vec3::Zero(), 1e-5f))
                << "it settles on the holding point";
        } else {
            EXPECT_EQ(events.Count(GameEventType::BallCaught), caughtBefore);
            EXPECT_EQ(Pulses(), std::vector<HapticKind>{HapticKind::MediumImpact});
            EXPECT_EQ(HeldBall(*right), own) << "the hand keeps its own ball";
            EXPECT_EQ(incoming.Owner(), BallOwner::None);
            const Vec3 v = incoming.GetComponent<engine::Rigidbody>()->Velocity();
            EXPECT_NEAR(v.z, 16.0f, 0.5f) << "back out along the world's forward axis";
        }
        engine::DestroyImmediate(*rig);
        engine::DestroyImmediate(incoming.GetSceneObject());
        Frames(1);
    }
}

TEST_F(AdCaptureTest, AThrowWithoutAPowerTakesTheDistanceTimesPointFour) {
    struct Case {
        float power, expected;
    } cases[] = {{0.0f, 4.0f}, {6.0f, 6.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.power);
        MakeRig();
        right->GenerateBall();
        Ball* ball = right->GrabbedBall();
        engine::Transform& hand = right->GetTransform();
        // The ball leaves from the wind-up point; the target is 10 units ahead of the hand there.
        const Vec3 windUp = hand.Find("ThrowStartPos")->Position();
        const Vec3 ballAtRelease = windUp + (hand.Find("GrabbedBallPos")->Position() - hand.Position());
        const Vec3 target = windUp + Vec3(0, 0, 10);
        hands->StartRoutine(right->StartThrow(target, c.power));
        while (ball->IsHeld())
            Frames(1);
        Frames(2);  // the release's velocity change is applied in the next physics step
        const Vec3 v = ball->GetComponent<engine::Rigidbody>()->Velocity();
        EXPECT_NEAR(v.z / (target.z - ballAtRelease.z), c.expected, 0.05f);
        EXPECT_NEAR(v.x, 0.0f, 0.05f);
        Frames(40);
        EXPECT_FALSE(right->IsThrowing());
        EXPECT_TRUE(testsupport::Near(hand.LocalPosition(), Vec3::Zero(), 1e-4f))
            << "back to its resting place";
        engine::DestroyImmediate(*rig);
        engine::DestroyImmediate(ball->GetSceneObject());
        Frames(1);
    }
}

TEST_F(AdCaptureTest, WithTwoHandsTheHandThatCaughtGoesBackToItsPlace) {
    MakeRig("TestAdRigTwoHands");
    engine::Transform& hand = right->GetTransform();
    hand.SetLocalPosition({0.1f, 0.2f, 0.3f});  // dragged away
    const Vec3 palm = hand.Position() + Vec3(0, 0.12f, 0.05f);
    testsupport::GameWorld::HeldBall(palm + Vec3(0, 0.3f, 4), BallOwner::Enemy).FireUsingTween(palm, 0.4f);
    Frames(30);
    ASSERT_TRUE(right->HasBall());
    Frames(40);  // 0.2 s, then 0.3 s home
    EXPECT_TRUE(testsupport::Near(hand.LocalPosition(), right->DefaultLocalPos(), 1e-4f));
}

TEST_F(AdCaptureTest, TheHandsOfAShotRestStill) {
    // Resting kinematic hands under the camera once crept away (physics fed its own rounding back).
    ASSERT_NE(engine::SceneManager::LoadScene("AdShot-FreePlay"), nullptr);
    Frames(120);
    for (const char* name : {"RightHandAd", "LeftHandAd"}) {
        engine::SceneObject* hand = engine::SceneObject::Find(name);
        ASSERT_NE(hand, nullptr);
        EXPECT_TRUE(testsupport::Near(hand->GetTransform().LocalPosition(), Vec3::Zero(), 1e-5f)) << name;
        EXPECT_LT(hand->GetComponent<engine::Rigidbody>()->Velocity().Magnitude(), 1e-3f) << name;
    }
}

TEST_F(AdCaptureTest, ThePickAndThrowShotsBallLeavesTheHandSixPointSevenSecondsAfterTheStart) {
    ASSERT_NE(engine::SceneManager::LoadScene("AdShot-PickAndThrow"), nullptr);
    Frames(10);
    Finger("down", 270, 480);
    Finger("up", 270, 480);
    ASSERT_EQ(events.TimesOf(GameEventType::LevelStart).size(), 1u);
    const double start = events.TimesOf(GameEventType::LevelStart)[0];
    PlayerHandAd& hand = *engine::SceneObject::Find("RightHandAd")->GetComponent<PlayerHandAd>();
    engine::SceneObject* enemy = engine::SceneObject::Find("Enemy - Immovable");
    ASSERT_NE(enemy, nullptr);
    Ball* enemysBall = enemy->GetComponentInChildren<Ball>();
    ASSERT_NE(enemysBall, nullptr) << "the standing enemy holds a ball of its own";
    double took = -1, left = -1;
    while (left < 0 && engine.GameTime() < start + 10) {
        Frames(1);
        if (took < 0 && hand.HasBall()) took = engine.GameTime() - start;
        if (took >= 0 && left < 0 && !hand.HasBall()) left = engine.GameTime() - start;
    }
    EXPECT_NEAR(took, 5.0, 1.5 * FRAME)
        << "half way through the reach, which began half a second after the turn";
    EXPECT_NEAR(left, 6.7, 1.5 * FRAME);
    EXPECT_EQ(engine::SceneObject::Find("BallRack")->GetTransform().Find("Ball"), nullptr)
        << "the rack's ball went";
    EXPECT_TRUE(enemysBall->GetSceneObject().ActiveInHierarchy()) << "and only that one";
    Frames(60);
    EXPECT_EQ(events.Count(GameEventType::EnemyKilled), 1);
    EXPECT_EQ(events.Count(GameEventType::GameClear), 1);
}

TEST_F(AdCaptureTest, AShowCaseShowsEachChildInTurnAndThenNone) {
    game::ShowCase& show = *Make("TestShowCase", Vec3::Zero()).GetComponent<game::ShowCase>();
    engine::Transform& t = show.GetTransform();
    auto shown = [&] {
        std::string s;
        for (int i = 0; i < t.ChildCount(); ++i)
            if (t.GetChild(i)->GetSceneObject().ActiveSelf()) s += t.GetChild(i)->GetSceneObject().Name();
        return s;
    };
    // Frame 1 is its first; each row is the state after that many more seconds.
    struct Row {
        double seconds;
        const char* shown;
    } rows[] = {{0, "A"}, {1.99, "A"}, {2, "B"}, {3.99, "B"}, {4, "C"}, {5.99, "C"}, {6, ""}, {9, ""}};
    Frames(1);
    double at = 0;
    for (const Row& r : rows) {
        Frames(static_cast<int>((r.seconds - at) * 60 + 0.5));
        at = r.seconds;
        EXPECT_EQ(shown(), r.shown) << r.seconds << " s";
    }
}

TEST_F(AdCaptureTest, TheShowCaseCameraMovesSteadilyAlongItsOwnAxes) {
    engine::SceneObject& cam = Make("TestCamMove", Vec3::Zero());
    // Turned a quarter to the right, its own forward is the world's +x.
    cam.GetTransform().SetRotation(engine::Quat::Euler(0, 90, 0));
    Frames(60);  // one second
    EXPECT_TRUE(testsupport::Near(cam.GetTransform().Position(), {2, 0.5f, 0}, 1e-3f));
}

TEST_F(AdCaptureTest, TheKeysHoldEachHandsPosesAndLeaveTheOtherHandAlone) {
    engine::SceneObject& models = Make("TestHandModels", Vec3::Zero());
    engine::Animator& l =
        *models.GetTransform().Find("Left")->GetSceneObject().GetComponent<engine::Animator>();
    engine::Animator& r =
        *models.GetTransform().Find("Right")->GetSceneObject().GetComponent<engine::Animator>();
    engine::InputSystem& in = engine.GetSystem<engine::InputSystem>();
    Frames(1);
    struct Row {
        engine::Key key;
        bool leftHand;
        const char* parameter;
    } rows[] = {
        {engine::Key::A, true, "Fist"},      {engine::Key::S, true, "Fist_thumb"},
        {engine::Key::K, true, "Grab"},      {engine::Key::Digit1, false, "Fist"},
        {engine::Key::Digit3, false, "one"}, {engine::Key::Digit8, false, "Grab"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.parameter);
        engine::Animator& own = row.leftHand ? l : r;
        engine::Animator& other = row.leftHand ? r : l;
        in.QueueKey(row.key, true);
        Frames(1);
        EXPECT_TRUE(own.GetBool(row.parameter));
        EXPECT_FALSE(other.GetBool(row.parameter));
        Frames(5);
        EXPECT_TRUE(own.GetBool(row.parameter)) << "held while the key is";
        in.QueueKey(row.key, false);
        Frames(1);
        EXPECT_FALSE(own.GetBool(row.parameter));
    }
}

TEST_F(AdCaptureTest, TheMainSceneTakesTheAdCaptureRigsOnlyWithTheAdCaptureContent) {
    for (bool adCapture : {false, true}) {
        SCOPED_TRACE(adCapture ? "ad-capture content" : "shipped content");
        engine.GetSystem<engine::AssetDatabase>().SetOverlay(adCapture ? OVERLAY : "");
        ASSERT_NE(engine::SceneManager::LoadScene("Main"), nullptr);
        EXPECT_EQ(game::BuildSettings::IsFacebookAdMode(), adCapture);
        auto* controller =
            engine::SceneObject::Find("PlayerCamera")->GetComponent<game::PlayerCameraController>();
        ASSERT_NE(controller->PlayingCam(), nullptr);
        EXPECT_EQ(controller->PlayingCam()->GetSceneObject().Name(),
                  adCapture ? "PlayingCamFB" : "PlayingCamProd");
        EXPECT_FALSE(engine::SceneObject::Find(adCapture ? "PlayingCamProd" : "PlayingCamFB"));
        engine::CameraRigSystem& rigs = engine.GetSystem<engine::CameraRigSystem>();
        const std::size_t before = rigs.ImpulseCount();
        game::InGameEvents::Trigger(GameEventType::PlayerDamaged);
        EXPECT_EQ(rigs.ImpulseCount(), before + 1) << "the chosen playing rig shakes the view";
    }
}

}  // namespace
