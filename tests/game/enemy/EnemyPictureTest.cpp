// The enemies as a player sees them: every kind standing in a small arena shows its own colour
// where it stands, a thrower's wind-up holds the ball up by its head, and a killed figure falls
// as a ragdoll. `render-preview --enemies` / `--enemies-action` show the same arena.
#include <gtest/gtest.h>

#include "tests/support/OffscreenPictureTest.h"

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/ball/Ball.h"
#include "game/enemy/EnemyCore.h"
#include "game/enemy/EnemyThrow.h"
#include "tests/game/enemy/EnemyArena.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

// Half the game's 540 x 960 screen: the figures stand 14 units away, as in a level.
class EnemyPictureTest : public testsupport::OffscreenPictureTest<270, 480> {
  protected:
    void SetUp() override {
        OffscreenPictureTest::SetUp();
        // The throwers read the player's progress: from a fresh data folder, never the real one.
        std::string pattern = (std::filesystem::temp_directory_path() / "catchback-data-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _dataDir = pattern;
        Application::SetPersistentDataPath(_dataDir.string());
        engine.GetSystem<AssetDatabase>().SetRoot(std::string(CATCHBACK_SOURCE_DIR) + "/assets");
        engine.GetSystem<PhysicsWorld>();
    }
    void TearDown() override {
        PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(_dataDir, ec);
    }
    void Play(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds * 60.0));
        for (int i = 0; i < frames; ++i)
            engine.Step(1.0f / 60.0f);
    }
    Vec3 Screen(const Vec3& world) const { return arena.camera->WorldToScreenPoint(world); }
    Rgba AtWorld(const std::vector<std::uint8_t>& px, const Vec3& world) const {
        Vec3 s = Screen(world);
        return At(px, static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y)));
    }
    // How far a seen colour is from a material's, allowing for light and shade: the colours are
    // compared by their direction (hue and saturation), not their brightness.
    static float Unlike(Rgba seen, Rgba made) {
        auto unit = [](Rgba c) {
            float n = std::sqrt(c.r * c.r + c.g * c.g + c.b * c.b);
            return n > 0 ? Vec3(c.r / n, c.g / n, c.b / n) : Vec3();
        };
        return Vec3::Distance(unit(seen), unit(made));
    }

    std::filesystem::path _dataDir;
    testsupport::LogCapture log;
    Engine engine;
    EnemyArena arena;
};

}  // namespace

TEST_F(EnemyPictureTest, EveryKindShowsItsOwnColourWhereItStands) {
    arena = BuildEnemyArena(ArenaShot::Lineup);
    ASSERT_EQ(arena.figures.size(), 7u);
    Play(0.5);
    EXPECT_EQ(log.ErrorCount(), 0);
    std::vector<std::uint8_t> px = ReadFrame();
    const Rgba ground = AtWorld(px, {0, 0, 12});
    const Rgba sky = At(px, window->Width() / 2, window->Height() - 5);
    for (const ArenaFigure& f : arena.figures) {
        SCOPED_TRACE(f.kind);
        const Vec3 chest = f.chest->Position();
        const Rgba seen = AtWorld(px, chest);
        // The kind's own colour, nearer to it than to any other kind's, and unlike the arena.
        EXPECT_LT(Unlike(seen, f.color), 0.12f) << seen.r << " " << seen.g << " " << seen.b;
        for (const ArenaFigure& other : arena.figures)
            if (&other != &f) {
                EXPECT_LT(Unlike(seen, f.color), Unlike(seen, other.color)) << other.kind;
            }
        EXPECT_GT(Unlike(seen, ground), 0.2f);
        EXPECT_GT(Unlike(seen, sky), 0.2f);
        // Big enough to tell apart: over 50 pixels tall on this half-size screen.
        const Vec3 feet = Screen(f.root->GetTransform().Position());
        const Vec3 top = Screen(f.root->GetTransform().Position() + Vec3(0, 1.9f, 0));
        if (f.kind != "PlacedBallCannon") {
            EXPECT_GT(top.y - feet.y, 50.0f);
        }
    }
}

TEST_F(EnemyPictureTest, AThrowerHoldsTheBallUpInItsWindUpAndAKilledFigureFalls) {
    arena = BuildEnemyArena(ArenaShot::Action);
    ASSERT_NE(arena.thrower, nullptr);
    ASSERT_NE(arena.faller, nullptr);
    Play(ACTION_SECONDS);
    EXPECT_EQ(log.ErrorCount(), 0);
    std::vector<std::uint8_t> px = ReadFrame();

    // The wind-up: the ball is held up beside the head, and it shows there.
    game::Ball* ball = arena.thrower->GetComponent<game::EnemyThrow>()->GrabbedBall();
    ASSERT_NE(ball, nullptr) << "still in the hand";
    Transform* head = arena.thrower->GetTransform().Find("Model/Hips/Torso/Head");
    const Vec3 ballAt = ball->GetTransform().Position();
    EXPECT_GT(ballAt.y, head->Position().y) << "up by the head";
    EXPECT_GT(Screen(ballAt).y, Screen(arena.thrower->GetTransform().Find("Model/Hips/Torso")->Position()).y);

    // The faller: dead, tipping over, its parts moving, and still in its colour.
    auto* core = arena.faller->GetComponent<game::EnemyCore>();
    EXPECT_TRUE(core->IsDead());
    Transform* torso = arena.faller->GetTransform().Find("Model/Hips/Torso");
    EXPECT_LT(Vec3::Dot(torso->Up(), Vec3::Up()), 0.9f) << "tipping over";
    EXPECT_GT(torso->GetSceneObject().GetComponent<Rigidbody>()->Velocity().Magnitude(), 0.5f);
    const ArenaFigure& faller = arena.figures[1];
    EXPECT_LT(Unlike(AtWorld(px, faller.chest->Position()), faller.color), 0.12f);
}
