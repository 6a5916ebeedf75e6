#pragma once

#include <vector>

#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/runtime/Random.h"
#include "engine/scene/Component.h"

namespace engine {

class RenderSystem;

/// Emitter settings: enough for hits, smoke, confetti, trails and auras.
struct ParticleSettings {
    /// Particles released at once when Play starts.
    int burst = 0;
    /// Particles per second while playing.
    float rate = 10.0f;
    /// How long the emitter emits after Play; it loops when `looping` is set.
    float duration = 1.0f;
    bool looping = true;
    /// Seconds each particle lives, chosen between min and max.
    float lifetimeMin = 1.0f;
    float lifetimeMax = 1.0f;
    /// Initial speed along the emission direction, chosen between min and max.
    float speedMin = 2.0f;
    float speedMax = 2.0f;
    /// Half-angle in degrees of the cone around the object's +z (180 = every direction).
    float spreadAngle = 25.0f;
    /// Radius of the sphere particles start in.
    float startRadius = 0.0f;
    /// Size (world units) at birth and at death.
    float startSize = 0.2f;
    float endSize = 0.2f;
    /// Colour at birth and at death (alpha fades with it).
    Rgba startColor = Rgba::White();
    Rgba endColor = Rgba::White().WithAlpha(0.0f);
    /// With randomStartColor each particle is born with a colour between startColor and
    /// startColorAlt (confetti), then fades towards endColor as usual.
    bool randomStartColor = false;
    Rgba startColorAlt = Rgba::White();
    /// Multiplier of world gravity (9.81 down).
    float gravity = 0.0f;
    /// Slows particles: the fraction of speed lost per second.
    float drag = 0.0f;
    /// World space: particles stay where they were born when the emitter moves. Local: they
    /// move with it.
    bool worldSpace = true;
    /// Start by itself before its first frame.
    bool playOnAwake = true;
    /// Additive blending (glows, sparks) instead of alpha blending (smoke, confetti).
    bool additive = false;
    /// Most particles alive at once.
    int maxParticles = 1000;
};

/// A particle emitter drawn as camera-facing soft discs.
class ParticleEffect : public Behaviour {
  public:
    /// One live particle; positions are world or local as the settings say.
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age;
        float lifetime;
        /// Where between the two start colours this particle was born (0 without random colour).
        float tint = 0.0f;
    };

    ParticleEffect();
    ~ParticleEffect() override;

    ParticleSettings& Settings() { return _settings; }
    const ParticleSettings& Settings() const { return _settings; }
    void SetSettings(const ParticleSettings& settings);

    /// Starts emitting (the burst, then the rate); restarts a playing effect's emission clock.
    void Play();
    /// Stops emitting; with clear, also removes the live particles.
    void Stop(bool clear = false);
    /// Emitting, or particles still alive.
    bool IsPlaying() const { return _emitting || !_particles.empty(); }
    /// Emitting new particles.
    bool IsEmitting() const { return _emitting; }
    /// Releases n particles now.
    void Emit(int n);
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& Particles() const { return _particles; }
    /// Advances the simulation (Update does this with game time).
    void Simulate(float dt);
    /// Colour and size of a particle at its age.
    Rgba ColorAt(const Particle& p) const;
    float SizeAt(const Particle& p) const;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void Spawn();

    ParticleSettings _settings;
    std::vector<Particle> _particles;
    bool _emitting = false;
    bool _played = false;
    float _emitClock = 0.0f;
    float _emitDebt = 0.0f;
    RandomGenerator _rng;
    RenderSystem* _system = nullptr;
};

}  // namespace engine
