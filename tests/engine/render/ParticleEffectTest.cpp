/*
 * Checks how a particle effect emits, moves, colours and ends its particles. The tests start from
 * settings that emit nothing and change just what they need, so counts and positions can be worked
 * out by hand. Time passes either through engine frames, 60 to the second, or through Simulate,
 * which advances one effect by the seconds given. An effect counts as playing while it emits or
 * still has live particles.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/ParticleEffect.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"

using namespace engine;

namespace {

// Equal minimum and maximum take the chance out of lifetime and speed. Fields not set here keep
// their defaults, so a test that depends on one must set it.
ParticleSettings Quiet() {
    ParticleSettings s;
    s.playOnAwake = false;
    s.burst = 0;
    s.rate = 0;
    s.lifetimeMin = s.lifetimeMax = 1.0f;
    s.speedMin = s.speedMax = 0.0f;
    return s;
}

// The settings are in place before the first frame runs, which is when playOnAwake takes effect.
ParticleEffect& Make(const ParticleSettings& s) {
    auto& fx = SceneObject::Create("Fx").AddComponent<ParticleEffect>();
    fx.SetSettings(s);
    return fx;
}

}  // namespace

TEST(ParticleEffectTest, ABurstLivesItsLifetimeThenTheEffectStopsPlaying) {
    Engine engine;
    ParticleSettings s = Quiet();
    s.burst = 30;
    s.looping = false;
    s.duration = 0.1f;
    ParticleEffect& fx = Make(s);
    EXPECT_FALSE(fx.IsPlaying());
    // Play emits the burst at once, so the particles can be counted before a frame has run.
    fx.Play();
    EXPECT_EQ(fx.ParticleCount(), 30);
    EXPECT_TRUE(fx.IsPlaying());
    engine.RunFrames(30);  // 0.5 s
    EXPECT_EQ(fx.ParticleCount(), 30);
    EXPECT_FALSE(fx.IsEmitting()) << "past its duration";
    EXPECT_TRUE(fx.IsPlaying()) << "still has live particles";
    // 30 + 31 = 61 frames, one more than the lifetime of 1 s, so rounding in the summed time steps
    // cannot keep particles alive.
    engine.RunFrames(31);
    EXPECT_EQ(fx.ParticleCount(), 0);
    EXPECT_FALSE(fx.IsPlaying());
}

TEST(ParticleEffectTest, RateEmitsPerSecondAndStopHaltsEmissionOrClears) {
    Engine engine;
    ParticleSettings s = Quiet();
    s.rate = 60;
    // Ten seconds outlasts the whole test, so no particle expires and the count equals the number
    // emitted.
    s.lifetimeMin = s.lifetimeMax = 10;
    ParticleEffect& fx = Make(s);
    fx.Play();
    engine.RunFrames(60);  // one second at 60 per second
    EXPECT_NEAR(fx.ParticleCount(), 60, 1);
    // Without an argument Stop only ends emission and the live particles stay; Stop(true) below
    // removes them at once.
    fx.Stop();
    int n = fx.ParticleCount();
    engine.RunFrames(10);
    EXPECT_EQ(fx.ParticleCount(), n) << "no new particles after Stop";
    EXPECT_TRUE(fx.IsPlaying());
    fx.Stop(true);
    EXPECT_EQ(fx.ParticleCount(), 0);
    EXPECT_FALSE(fx.IsPlaying());
}

TEST(ParticleEffectTest, TheCapHoldsAndPlayOnAwakeStartsByItself) {
    Engine engine;
    ParticleSettings s = Quiet();
    s.burst = 500;
    s.maxParticles = 100;
    s.playOnAwake = true;
    ParticleEffect& fx = Make(s);
    EXPECT_FALSE(fx.IsPlaying()) << "plays before its first frame, not on creation";
    engine.Step();
    EXPECT_EQ(fx.ParticleCount(), 100);
    fx.Play();
    EXPECT_EQ(fx.ParticleCount(), 100);
}

TEST(ParticleEffectTest, SpeedGravityAndSpaceMoveParticlesAsSet) {
    Engine engine;
    ParticleSettings s = Quiet();
    s.burst = 1;
    s.speedMin = s.speedMax = 2.0f;
    s.spreadAngle = 0;  // straight along the emitter's +z
    s.lifetimeMin = s.lifetimeMax = 5;
    // This scales a stronger pull: at 1 unit per second squared the particle would fall just 0.5 *
    // 1 * 0.25 = 0.125 in half a second, not past -1.
    s.gravity = 1.0f;
    ParticleEffect& world = Make(s);
    world.GetTransform().SetPosition({1, 0, 0});
    world.Play();
    world.Simulate(0.5f);
    Vec3 p = world.Particles()[0].position;
    EXPECT_NEAR(p.x, 1.0f, 1e-4f);
    EXPECT_NEAR(p.z, 1.0f, 1e-3f);
    EXPECT_LT(p.y, -1.0f) << "gravity pulls it down";
    // World space: moving the emitter leaves the particle where it was.
    world.GetTransform().SetPosition({50, 0, 0});
    // So short a step moves the particle by about 0.0002, so a change in x could only come from
    // the emitter's move.
    world.Simulate(0.0001f);
    EXPECT_NEAR(world.Particles()[0].position.x, 1.0f, 1e-3f);

    s.gravity = 0;
    s.worldSpace = false;
    ParticleEffect& local = Make(s);
    local.Play();
    local.Simulate(0.5f);
    EXPECT_NEAR(local.Particles()[0].position.z, 1.0f, 1e-3f)
        << "local positions are relative to the emitter";
}

TEST(ParticleEffectTest, ColourAndSizeFollowTheParticlesLife) {
    Engine engine;
    ParticleSettings s = Quiet();
    s.startColor = Rgba(1, 0, 0, 1);
    s.endColor = Rgba(0, 0, 1, 0);
    s.startSize = 1;
    s.endSize = 3;
    ParticleEffect& fx = Make(s);
    // Age 0.25 of lifetime 1 is a quarter of the way: red 1 - 0.25 = 0.75, blue 0.25, size 1 +
    // 0.25 * (3 - 1) = 1.5.
    ParticleEffect::Particle p{{}, {}, 0.25f, 1.0f};
    Rgba c = fx.ColorAt(p);
    EXPECT_NEAR(c.r, 0.75f, 1e-5f);
    EXPECT_NEAR(c.b, 0.25f, 1e-5f);
    EXPECT_NEAR(c.a, 0.75f, 1e-5f);
    EXPECT_NEAR(fx.SizeAt(p), 1.5f, 1e-5f);
}

TEST(ParticleEffectTest, RandomStartColoursSpreadBetweenTheTwoColours) {
    Engine engine;
    ParticleSettings s = Quiet();
    s.burst = 200;
    s.randomStartColor = true;
    s.startColor = Rgba(1, 0, 0, 1);
    s.startColorAlt = Rgba(0, 0, 1, 1);
    s.endColor = Rgba(1, 1, 1, 0);
    ParticleEffect& fx = Make(s);
    fx.Play();
    float lo = 1, hi = 0;
    // No time has passed since Play, so the end colour has no share yet and red and blue must add
    // up to 1.
    for (const auto& p : fx.Particles()) {
        Rgba c = fx.ColorAt(p);
        EXPECT_NEAR(c.r + c.b, 1.0f, 1e-5f) << "a blend of the two at birth";
        lo = std::min(lo, c.b);
        hi = std::max(hi, c.b);
    }
    EXPECT_LT(lo, 0.1f);
    EXPECT_GT(hi, 0.9f);
    // A copy, so ageing it leaves the effect's own particle alone.
    ParticleEffect::Particle old = fx.Particles()[0];
    old.age = old.lifetime;
    EXPECT_EQ(fx.ColorAt(old), s.endColor) << "every particle ends at the end colour";
}

TEST(ParticleEffectTest, ASeededEngineRepeatsTheSameParticles) {
    // Each run has a fresh engine with the same seed. The position is returned by value because
    // the engine is destroyed when the lambda ends.
    auto run = [] {
        Engine engine;
        engine.Rng().Seed(42);
        ParticleSettings s = Quiet();
        s.burst = 5;
        // A wide cone and a range of speeds make both direction and speed depend on the random
        // numbers.
        s.spreadAngle = 90;
        s.speedMin = 1;
        s.speedMax = 3;
        ParticleEffect& fx = SceneObject::Create("Fx").AddComponent<ParticleEffect>();
        fx.SetSettings(s);
        fx.Play();
        fx.Simulate(0.3f);
        return fx.Particles()[4].position;
    };
    EXPECT_EQ(run(), run());
}
