// One fixed physics step of a busy arena: 1,000 balls in flight over the ground among 200
// enemy-sized kinematic bodies that walk a little every step.
#include <benchmark/benchmark.h>

#include "tests/support/AllocationCounter.h"

#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Random.h"
#include "engine/scene/SceneObject.h"

using namespace engine;

namespace {

// Builds the arena once, then times single fixed steps by calling the physics world directly
// instead of running engine frames. Pointers to the balls and enemies are kept so that the same
// bodies can be relaunched and walked without creating new ones. Walking falls inside the timing
// but outside the allocation count, while relaunching is left out of both.
struct Arena {
    Engine engine;
    std::vector<Rigidbody*> balls;
    std::vector<Transform*> enemies;
    RandomGenerator rng{1234};
    int step = 0;

    Arena() {
        auto& ground = SceneObject::Create("Ground");
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().SetSize({80, 1, 80});
        for (int i = 0; i < 200; ++i) {
            auto& e = SceneObject::Create("Enemy");
            // Fifteen to a row, 4 units apart: i = 16 gives column 1 and row 1, so x = -24 and z =
            // -24. The height of 0.9 is half that of the capsule.
            e.GetTransform().SetPosition({-28.0f + 4.0f * (i % 15), 0.9f, -28.0f + 4.0f * (i / 15)});
            auto& capsule = e.AddComponent<CapsuleCollider>();
            capsule.SetRadius(0.4f);
            capsule.SetHeight(1.8f);
            e.AddComponent<Rigidbody>().SetIsKinematic(true);
            enemies.push_back(&e.GetTransform());
        }
        for (int i = 0; i < 1000; ++i) {
            auto& b = SceneObject::Create("Ball");
            b.AddComponent<SphereCollider>().SetRadius(0.15f);
            balls.push_back(&b.AddComponent<Rigidbody>());
        }
        Launch();
    }

    // Every ball somewhere above the arena, flying at 8 to 16 units per second.
    void Launch() {
        for (Rigidbody* rb : balls) {
            // A braced list is evaluated left to right, so the draws from the seeded generator
            // keep a fixed order.
            rb->GetTransform().SetPosition(
                {rng.Range(-30.0f, 30.0f), rng.Range(2.0f, 8.0f), rng.Range(-30.0f, 30.0f)});
            Vec3 dir{rng.Range(-1.0f, 1.0f), rng.Range(-0.2f, 0.4f), rng.Range(-1.0f, 1.0f)};
            rb->SetVelocity(dir.Normalized() * rng.Range(8.0f, 16.0f));
        }
    }

    void Walk() {
        // Steps 0 to 49 move 1 unit along x in all and steps 50 to 99 take it back, so the enemies
        // pace near their start.
        float dx = (step / 50) % 2 == 0 ? 0.02f : -0.02f;
        for (Transform* t : enemies)
            t->Translate({dx, 0, 0}, false);
        ++step;
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Arena arena;
    auto& world = arena.engine.GetSystem<PhysicsWorld>();
    world.OnFixedStep(0.02f);
    int sinceLaunch = 0;
    long allocations = 0;
    for (auto _ : state) {
        arena.Walk();
        long before = allocations::Count();
        world.OnFixedStep(0.02f);
        allocations += allocations::Count() - before;
        // Half a second of flight, then throw everything again so that balls stay in the air.
        if (++sinceLaunch == 25) {
            state.PauseTiming();
            arena.Launch();
            // The first step after all the balls have jumped is taken here, outside the timing and
            // the count.
            world.OnFixedStep(0.02f);
            sinceLaunch = 0;
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_step"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
