// A headless frame of a busy phase, made from the shipped enemy templates: 30 animated enemies of
// every kind (ten ragdoll bodies each, transforms nested up to 8 deep), 10 of them falling as
// ragdolls at once, and 50 balls in flight among them.
#include <benchmark/benchmark.h>

#include "tests/support/AllocationCounter.h"

#include <array>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/ball/Ball.h"
#include "game/core/LayerNo.h"
#include "game/core/TagName.h"
#include "game/enemy/EnemyAnimation.h"
#include "game/enemy/EnemyCore.h"
#include "game/player/LockOnTarget.h"
#include "tests/support/TempAssets.h"

using namespace engine;
using game::Ball;
using game::BallOwner;
using game::EnemyAnimationState;

namespace {

constexpr int ENEMIES = 30;
constexpr int FALLING = 10;
constexpr int ROUND_FRAMES = 120;  // two seconds: a fall, and the balls' flights

// Every kind, and what it is doing while it lives (the states its attack cycle asks for).
struct Kind {
    const char* templateName;
    EnemyAnimationState state;
};
const Kind KINDS[] = {{"Enemies/Immovable", EnemyAnimationState::Idle},
                      {"Enemies/CrouchingHide", EnemyAnimationState::Crouching},
                      {"Enemies/Patrolling", EnemyAnimationState::Running},
                      {"Enemies/RoundTrip", EnemyAnimationState::Running},
                      {"BenchJumper", EnemyAnimationState::Jumping},
                      {"Enemies/Melee", EnemyAnimationState::Walking}};

struct Enemy {
    SceneObject* root = nullptr;  // the template's root (a route container for the runners)
    SceneObject* figure = nullptr;
    EnemyAnimationState state = EnemyAnimationState::Idle;
    Vec3 at;
    const char* templateName = nullptr;
};

struct Phase {
    // The shipped content plus a jumper standing on its trampolines.
    testsupport::TempAssets files{std::string(CATCHBACK_SOURCE_DIR) + "/assets"};
    Engine engine;
    std::shared_ptr<const Template> ballTemplate;
    std::vector<Enemy> enemies;
    std::vector<SceneObject*> balls;
    RandomGenerator rng{31};
    int round = 0;

    Phase() {
        files.Write("templates/BenchJumper.template.json", R"({"name": "BenchJumper", "children": [
            {"template": "Enemies/Trampoline", "name": "T0"},
            {"template": "Enemies/Trampoline", "name": "T1", "transform": {"position": [2, 0, 0]}},
            {"template": "Enemies/Jumping", "name": "Enemy", "transform": {"position": [0, 0.5, 0]},
             "overrides": {"": {"components": {"JumpingEnemy": {"_usingTrampolines": ["T0/Surface", "T1/Surface"]}}}}}
        ]})");
        engine.GetSystem<AssetDatabase>().SetRoot(files.Dir());
        engine.GetSystem<PhysicsWorld>();
        auto& ground = SceneObject::Create("Ground");
        ground.SetLayer(game::LayerNo::GROUND);
        ground.GetTransform().SetPosition({0, -0.5f, 20});
        ground.AddComponent<BoxCollider>().SetSize({200, 1, 200});
        SceneObject::Create("Player").SetTag(std::string(game::TagName::PLAYER));
        ballTemplate = Template::Load("Ball");
        for (int i = 0; i < ENEMIES; ++i) {
            Enemy e;
            e.templateName = KINDS[i % 6].templateName;
            e.state = KINDS[i % 6].state;
            e.at = {-12.0f + 4.0f * static_cast<float>(i % 7), 0, 12.0f + 4.0f * static_cast<float>(i / 7)};
            enemies.push_back(e);
            Spawn(enemies.back());
        }
    }

    void Spawn(Enemy& e) {
        auto t = Template::Load(e.templateName);
        e.root = Instantiate(*t, e.at, Quat::Euler(0, 180, 0));
        Transform* inner = e.root->GetTransform().Find("Enemy");
        e.figure = inner ? &inner->GetSceneObject() : e.root;
        e.figure->GetComponent<game::EnemyAnimation>()->SetEnable(true);
    }

    Ball& Held(const Vec3& at, BallOwner owner) {
        SceneObject* o = Instantiate(*ballTemplate, at, Quat::Identity());
        balls.push_back(o);
        Ball& ball = *o->GetComponent<Ball>();
        ball.SetOwner(owner);
        ball.Grabbed();
        return ball;
    }

    // A new round: the fallen come back, ten others are felled at once, and 50 balls fly.
    void NextRound() {
        for (SceneObject* o : balls)
            DestroyImmediate(*o);
        balls.clear();
        for (Enemy& e : enemies)
            if (e.figure->GetComponent<game::EnemyCore>()->IsDead()) {
                DestroyImmediate(*e.figure);
                if (e.root != e.figure) DestroyImmediate(*e.root);
                Spawn(e);
            }
        engine.RunFrames(1);
        for (Enemy& e : enemies)
            e.figure->GetComponent<game::EnemyAnimation>()->SetState(e.state);
        for (int k = 0; k < FALLING; ++k) {
            Enemy& e = enemies[static_cast<std::size_t>((round * FALLING + k * 3) % ENEMIES)];
            auto* core = e.figure->GetComponent<game::EnemyCore>();
            if (core->IsDead()) continue;
            SceneObject* o = Instantiate(
                *ballTemplate, e.figure->GetTransform().Position() + Vec3(0, 1.2f, -1.5f), Quat::Identity());
            Ball& ball = *o->GetComponent<Ball>();
            if (k % 3 == 0) ball.SetWeight(game::BallWeight::Heavy);
            core->ApplyDamage(ball.GetTransform(), 99);
            DestroyImmediate(*o);
        }
        for (int i = 0; i < 15; ++i)  // the enemies' arcs at the player
            Held({rng.Range(-12.0f, 12.0f), 1.6f, rng.Range(12.0f, 30.0f)}, BallOwner::Enemy)
                .FireUsingTween({rng.Range(-1.0f, 1.0f), 1, 0}, rng.Range(1.5f, 2.5f));
        // Homing over three enemies of the back rows each, slow enough to be still on the way
        // when the round ends (a hit is an event, not flight).
        for (int i = 0; i < 15; ++i) {
            Ball& ball = Held({rng.Range(-3.0f, 3.0f), 1.2f, 0}, BallOwner::Player);
            std::vector<Ref<Transform>> over;
            for (int k = 0; k < 3; ++k) {
                SceneObject* f = enemies[static_cast<std::size_t>(ENEMIES - 1 - (i + k * 4) % 9)].figure;
                if (auto* target = f->GetComponentInChildren<game::LockOnTarget>())
                    over.emplace_back(&target->GetTransform());
            }
            ball.SetHomingTargets(std::move(over), 8);
        }
        for (int i = 0; i < 10; ++i) {  // heavy throws off to the sides, clear of the enemies
            Ball& ball = Held({rng.Range(-3.0f, 3.0f), 1.2f, 0}, BallOwner::Player);
            ball.SetWeight(game::BallWeight::Heavy);
            ball.Fire({(i % 2 ? 1.0f : -1.0f) * rng.Range(20.0f, 26.0f), 1, -rng.Range(2.0f, 6.0f)},
                      rng.Range(0.6f, 1.0f));
        }
        for (int i = 0; i < 10; ++i) {  // balls knocked away
            Ball& ball = Held({rng.Range(-5.0f, 5.0f), 2.0f, rng.Range(4.0f, 8.0f)}, BallOwner::None);
            ball.UnGrabbed();
            ball.Reflect({rng.Range(-0.5f, 0.5f), 0.3f, 1});
        }
        // What was made or changed above (bodies, layers, triggers) settles into the world.
        engine.RunFrames(2);
        ++round;
    }

    int Falling() const {
        int n = 0;
        for (const Enemy& e : enemies)
            n += e.figure->GetComponent<game::EnemyCore>()->IsDead() ? 1 : 0;
        return n;
    }
};

void BM_EnemyPhaseFrame(benchmark::State& state) {
    Phase phase;
    phase.NextRound();
    phase.engine.RunFrames(30);  // warm the pools
    phase.NextRound();
    long allocations = 0;
    int frame = 0;
    int falling = phase.Falling();
    for (auto _ : state) {
        long before = allocations::Count();
        phase.engine.Step(1.0f / 60.0f);
        allocations += allocations::Count() - before;
        if (++frame == ROUND_FRAMES) {
            state.PauseTiming();
            phase.NextRound();
            falling = phase.Falling();
            frame = 0;
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["falling"] = falling;
    state.counters["balls"] = static_cast<double>(phase.balls.size());
}
BENCHMARK(BM_EnemyPhaseFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
