// A headless frame with 50 balls in flight at once, made from the shipped ball template: enemy
// arcs, homing balls over three targets each, heavy throws and reflected balls, among a level's
// static colliders and 30 target bodies.
#include <benchmark/benchmark.h>

#include "tests/support/AllocationCounter.h"

#include <array>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Random.h"
#include "engine/scene/SceneObject.h"
#include "game/ball/Ball.h"
#include "game/core/LayerNo.h"

using namespace engine;
using game::Ball;
using game::BallOwner;

namespace {

struct Arena {
    Engine engine;
    std::shared_ptr<const Template> ballTemplate;
    std::vector<Transform*> targets;
    std::vector<SceneObject*> balls;
    RandomGenerator rng{77};

    Arena() {
        engine.GetSystem<AssetDatabase>().SetRoot(std::string(CATCHBACK_SOURCE_DIR) + "/assets");
        engine.GetSystem<PhysicsWorld>();
        Box("Ground", game::LayerNo::GROUND, {0, -0.5f, 20}, {60, 1, 80});
        // A level's walls and props.
        for (int i = 0; i < 20; ++i)
            Box("Prop", game::LayerNo::BARRICADE, {-24.0f + 2.5f * i, 1.0f, 30.0f + (i % 3) * 6.0f},
                {1.2f, 2, 1.2f});
        // 30 targets: most stand in the arena, the last six far down the range, where the homing
        // balls are still on their way to them when a round ends (a hit is an event, not flight).
        for (int i = 0; i < 30; ++i) {
            auto& e = SceneObject::Create("Target");
            e.SetLayer(game::LayerNo::ENEMY);
            const Vec3 at = i < 24 ? Vec3{-18.0f + 6.0f * (i % 7), 0, 12.0f + 5.0f * (i / 7)}
                                   : Vec3{-25.0f + 10.0f * (i - 24), 0, 75.0f + 4.0f * (i % 2)};
            e.GetTransform().SetPosition(at);
            auto& capsule = e.AddComponent<CapsuleCollider>();
            capsule.SetRadius(0.4f);
            capsule.SetHeight(1.8f);
            capsule.SetCenter({0, 0.9f, 0});
            e.AddComponent<Rigidbody>().SetIsKinematic(true);
            targets.push_back(&e.GetTransform());
        }
        ballTemplate = Template::Load("Ball");
    }

    void Box(const char* name, int layer, const Vec3& at, const Vec3& size) {
        auto& o = SceneObject::Create(name);
        o.SetLayer(layer);
        o.GetTransform().SetPosition(at);
        o.AddComponent<BoxCollider>().SetSize(size);
    }

    Ball& Held(const Vec3& at, BallOwner owner) {
        SceneObject* o = Instantiate(*ballTemplate, at, Quat::Identity());
        balls.push_back(o);
        Ball& ball = *o->GetComponent<Ball>();
        ball.SetOwner(owner);
        ball.Grabbed();
        return ball;
    }

    // Every ball of the last round goes; 50 new ones are sent off.
    void Launch() {
        for (SceneObject* o : balls)
            DestroyImmediate(*o);
        balls.clear();
        for (int i = 0; i < 15; ++i)  // enemies' arcs towards the player
            Held({rng.Range(-15.0f, 15.0f), 1.5f, rng.Range(25.0f, 40.0f)}, BallOwner::Enemy)
                .FireUsingTween({rng.Range(-1.0f, 1.0f), 1, 0}, rng.Range(2.0f, 3.5f));
        for (int i = 0; i < 15; ++i) {  // homing over three targets
            Ball& ball = Held({rng.Range(-3.0f, 3.0f), 1.2f, 0}, BallOwner::Player);
            std::vector<Ref<Transform>> over;
            for (int k = 0; k < 3; ++k)
                over.emplace_back(targets[24 + (i + k * 2) % 6]);
            ball.SetHomingTargets(std::move(over), 30);
        }
        for (int i = 0; i < 10; ++i) {  // heavy throws, out to the sides of the arena
            Ball& ball = Held({rng.Range(-3.0f, 3.0f), 1.2f, 0}, BallOwner::Player);
            ball.SetWeight(game::BallWeight::Heavy);
            const float side = i % 2 ? 1.0f : -1.0f;
            ball.Fire({side * rng.Range(22.0f, 28.0f), 1, rng.Range(2.0f, 7.0f)}, rng.Range(0.6f, 1.0f));
        }
        for (int i = 0; i < 10; ++i) {  // balls knocked away
            Ball& ball = Held({rng.Range(-5.0f, 5.0f), 2.0f, rng.Range(4.0f, 10.0f)}, BallOwner::None);
            ball.UnGrabbed();
            ball.Reflect({rng.Range(-0.5f, 0.5f), 0.3f, 1});
        }
    }
};

void BM_FrameWithFiftyBalls(benchmark::State& state) {
    Arena arena;
    arena.Launch();
    arena.engine.RunFrames(30);  // warm the pools
    long allocations = 0;
    int frame = 0;
    for (auto _ : state) {
        long before = allocations::Count();
        arena.engine.Step(1.0f / 60.0f);
        allocations += allocations::Count() - before;
        // Two seconds of flight, then a fresh round (balls are made outside the timing).
        if (++frame == 120) {
            state.PauseTiming();
            arena.Launch();
            arena.engine.RunFrames(2);
            frame = 0;
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["balls"] = static_cast<double>(arena.balls.size());
}
BENCHMARK(BM_FrameWithFiftyBalls)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
