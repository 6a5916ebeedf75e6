// A whole level running headless in the main scene: the shipped Stage-1 to Stage-5 (each with
// its first phase under way: throwers throwing, the hand catching and deflecting, balls in
// flight), and a stress frame on the heaviest of them with 30 throwers attacking, 50 balls in
// flight and 10 bodies falling. Played as a later level with the player's body switched off, so
// the player is never hurt, no tutorial holds the game and the level runs on. The counters say
// how often a frame allocates.
#include <benchmark/benchmark.h>

#include "tests/support/AllocationCounter.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/Template.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/ball/Ball.h"
#include "game/core/InGameEvents.h"
#include "game/core/LayerNo.h"
#include "game/core/RuntimeInitializer.h"
#include "game/core/TagName.h"
#include "game/data/Data.h"
#include "game/enemy/EnemyCore.h"
#include "game/level/LevelManager.h"
#include "game/player/LockOnTarget.h"

using namespace engine;

namespace {

// The standing thrower the levels use.
constexpr const char* THROWER = "Enemies/Immovable";

// A data folder of its own for the stored progress the game reads.
struct DataFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("catchback-bench-level-" + std::to_string(::getpid()));
    DataFolder() { Application::SetPersistentDataPath(path.string()); }
    ~DataFolder() {
        PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

struct Play {
    DataFolder data;
    Engine engine;
    RandomGenerator rng{5};

    explicit Play(const std::string& level, int clears = 10) {
        Log::SetEchoToStderr(false);
        engine.GetSystem<AssetDatabase>().SetRoot(std::string(CATCHBACK_SOURCE_DIR) + "/assets");
        game::RuntimeInitializer::InitBeforeSceneLoad();
        PlayerPrefs::DeleteAll();
        game::Data::SetClearCount(clears);
        game::Data::SetCurrentLevel(level);
        SceneManager::LoadScene("Main");
        engine.RunFrames(10);
        const Vec2 at(Screen::Width() * 0.5f, Screen::Height() * 0.3f);
        engine.GetSystem<InputSystem>().QueueMouseDown(at);
        engine.RunFrames(1);
        engine.GetSystem<InputSystem>().QueueMouseUp(at);
        engine.RunFrames(1);
    }
    Transform& Player() { return SceneObject::FindWithTag(game::TagName::PLAYER)->GetTransform(); }
    // A thrower's ball that nobody caught flies on past the player for good; in a real play the
    // next level takes it away. Those far behind the player go, so the frame stays the same.
    void ClearSpentBalls() {
        const Vec3 player = Player().Position();
        for (SceneObject* o : SceneObject::FindObjectsWithTag(game::TagName::BALL))
            if ((o->GetTransform().Position() - player).Magnitude() > 30.0f) DestroyImmediate(*o);
    }
};

// Counts, over the timed frames, the allocations and the frames that made none. Per-frame work
// allocates nothing; what allocates are the moments of play: a thrower's next pick-up and throw
// (their routines' coroutine frames), a ball made or removed and its colliders switched on.
struct FrameCounters {
    long allocations = 0, quietFrames = 0, frames = 0;
    void Frame(Engine& engine) {
        const long before = allocations::Count();
        engine.Step(1.0f / 60.0f);
        const long made = allocations::Count() - before;
        allocations += made;
        quietFrames += made == 0;
        ++frames;
    }
    void Report(benchmark::State& state) const {
        state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
        state.counters["no_alloc_frames"] = static_cast<double>(quietFrames) / static_cast<double>(frames);
    }
};

void BM_LevelFrame(benchmark::State& state) {
    // A later level (no tutorial hint may hold the game still), with the player's body switched
    // off so that the first ball that gets through ends nothing.
    Play play("Stage-" + std::to_string(state.range(0)));
    SceneObject::Find("Player/DeadArea")->SetActive(false);
    play.engine.RunFrames(600);  // ten seconds in: every pool and list at its working size
    FrameCounters counters;
    int frame = 0;
    for (auto _ : state) {
        counters.Frame(play.engine);
        if (++frame % 300 == 0) {
            state.PauseTiming();
            play.ClearSpentBalls();
            state.ResumeTiming();
        }
    }
    counters.Report(state);
    state.counters["objects"] = static_cast<double>(play.engine.ObjectCount());
    state.counters["time_scale"] = play.engine.TimeScale();
}
BENCHMARK(BM_LevelFrame)->DenseRange(1, 5)->Unit(benchmark::kMicrosecond);

// Stage-5 (the heaviest of the five by a little) with 30 more throwers attacking from its first
// phase's ground, 50 balls in flight (arcs at the player, homing balls over the throwers, heavy
// throws) and 10 bodies falling and tumbling as dead enemies do.
void BM_LevelStressFrame(benchmark::State& state) {
    // A later level (clear count 10), so the throws scatter as they do in most plays; the
    // player's body is switched off so that the first ball that gets through ends nothing.
    Play play("Stage-5");
    Engine& engine = play.engine;
    SceneObject::Find("Player/DeadArea")->SetActive(false);
    auto thrower = Template::Load(THROWER);
    auto ballTemplate = Template::Load("Ball");
    const Vec3 station = play.Player().Position();
    std::vector<game::EnemyCore*> throwers;
    for (int i = 0; i < 30; ++i) {
        const Vec3 at = station + Vec3(-7.0f + 2.0f * static_cast<float>(i % 8), 0, 14.0f + 2.5f * (i / 8));
        SceneObject* o = Instantiate(*thrower, at, Quat::Euler(0, 180, 0));
        throwers.push_back(o->GetComponent<game::EnemyCore>());
    }
    engine.RunFrames(2);
    game::InGameEvents::Trigger(game::GameEventType::PlayerSpawned);  // they find the player
    for (game::EnemyCore* e : throwers)
        e->StartAction();
    std::vector<SceneObject*> balls;
    auto launch = [&] {
        for (SceneObject* o : balls)
            if (o) Destroy(*o);
        balls.clear();
        for (int i = 0; i < 50; ++i) {
            SceneObject* o = Instantiate(
                *ballTemplate, station + Vec3(play.rng.Range(-6.0f, 6.0f), 1.5f, 20.0f), Quat::Identity());
            balls.push_back(o);
            game::Ball& ball = *o->GetComponent<game::Ball>();
            ball.Grabbed();
            if (i < 25) {
                ball.SetOwner(game::BallOwner::Enemy);
                ball.FireUsingTween(station + Vec3(play.rng.Range(-2.0f, 2.0f), 1, -1),
                                    play.rng.Range(1.5f, 2.5f));
            } else if (i < 40) {
                // Thrown from where the hand would be, each from its own spot (spheres made on
                // top of each other would cost the physics far more than any play does).
                ball.SetOwner(game::BallOwner::Player);
                o->GetTransform().SetPosition(station +
                                              Vec3(-3.5f + 0.5f * static_cast<float>(i - 25), 1.2f, 1));
                std::vector<Ref<Transform>> over;
                for (int k = 0; k < 3; ++k)
                    if (auto* target = throwers[(i * 3 + k) % throwers.size()]->GetLockOnTarget())
                        over.emplace_back(target->GetTransform());
                ball.SetHomingTargets(std::move(over), 30);
            } else {
                ball.SetOwner(game::BallOwner::Player);
                o->GetTransform().SetPosition(station +
                                              Vec3(-2.5f + 0.5f * static_cast<float>(i - 40), 2.4f, 1));
                ball.SetWeight(game::BallWeight::Heavy);
                ball.Fire(station + Vec3(play.rng.Range(-8.0f, 8.0f), 1, 30), 0.8f);
            }
        }
    };
    // Ten dead bodies: capsules the size of an enemy, pushed over and left to the physics.
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 10; ++i) {
        SceneObject& o = SceneObject::Create("Fallen");
        o.SetLayer(game::LayerNo::CORPSE);
        auto& c = o.AddComponent<CapsuleCollider>();
        c.SetRadius(0.4f);
        c.SetHeight(1.8f);
        bodies.push_back(&o.AddComponent<Rigidbody>());
    }
    auto fall = [&] {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            bodies[i]->GetTransform().SetPosition(station + Vec3(-4.5f + static_cast<float>(i), 1.2f, 9.0f));
            bodies[i]->GetTransform().SetRotation(Quat::Identity());
            bodies[i]->SetVelocity({play.rng.Range(-2.0f, 2.0f), 3, play.rng.Range(2.0f, 5.0f)});
            bodies[i]->SetAngularVelocity({play.rng.Range(-6.0f, 6.0f), 0, play.rng.Range(-6.0f, 6.0f)});
        }
    };
    launch();
    fall();
    engine.RunFrames(60);
    FrameCounters counters;
    int frame = 0;
    for (auto _ : state) {
        counters.Frame(engine);
        // Two seconds of flight and falling, then a fresh round (made outside the timing).
        if (++frame == 120) {
            state.PauseTiming();
            play.ClearSpentBalls();
            launch();
            fall();
            engine.RunFrames(2);
            frame = 0;
            state.ResumeTiming();
        }
    }
    counters.Report(state);
}
BENCHMARK(BM_LevelStressFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
