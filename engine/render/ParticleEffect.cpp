/*
 * Simulates one emitter's particles on the CPU and hands them to the RenderSystem it registers
 * with while enabled. Play resets the emission clock and releases the burst; each Update then
 * ages, moves and drops particles before emitting new ones at the set rate. ColorAt and SizeAt
 * turn a particle's age into its look when it is drawn.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

ParticleEffect::ParticleEffect() = default;

ParticleEffect::~ParticleEffect() {
    if (_system) _system->Remove(*this);
}

void ParticleEffect::SetSettings(const ParticleSettings& settings) {
    _settings = settings;
    // Reserving up to the cap keeps spawning from reallocating; a negative cap counts as zero.
    _particles.reserve(static_cast<std::size_t>(std::max(0, _settings.maxParticles)));
}

void ParticleEffect::Awake() {
    // Each effect draws its own numbers from the engine's generator, so a seeded run repeats.
    _rng.Seed((static_cast<std::uint64_t>(Engine::Current().Rng().Next()) << 32) |
              Engine::Current().Rng().Next());
    _particles.reserve(static_cast<std::size_t>(std::max(0, _settings.maxParticles)));
}

void ParticleEffect::Start() {
    // Before the first frame rather than in Awake, so settings given right after AddComponent
    // (or by the loader) apply; an explicit Play before then is not doubled.
    if (_settings.playOnAwake && !_played) Play();
}

void ParticleEffect::OnEnable() {
    _system = &Engine::Current().GetSystem<RenderSystem>();
    _system->Add(*this);
}

void ParticleEffect::OnDisable() {
    if (_system) _system->Remove(*this);
    _system = nullptr;
}

void ParticleEffect::Play() {
    _played = true;
    _emitting = true;
    _emitClock = 0.0f;
    _emitDebt = 0.0f;
    Emit(_settings.burst);
}

void ParticleEffect::Stop(bool clear) {
    _emitting = false;
    if (clear) _particles.clear();
}

// Stops early at maxParticles, and what did not fit is dropped, not queued for later.
void ParticleEffect::Emit(int n) {
    for (int i = 0; i < n && static_cast<int>(_particles.size()) < _settings.maxParticles; ++i)
        Spawn();
}

void ParticleEffect::Spawn() {
    const ParticleSettings& s = _settings;
    // A direction inside the cone around +z, uniform over the cap's area.
    float cosMax = std::cos(Mathf::Clamp(s.spreadAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
    // Equal steps in the cosine cover equal areas of a sphere. A spread of 90 draws from 0 to 1,
    // the front half; 180 draws from -1 to 1, every direction.
    float cosT = Mathf::LerpUnclamped(cosMax, 1.0f, _rng.Value());
    float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    float phi = _rng.Value() * 2.0f * Mathf::PI;
    Vec3 dir(sinT * std::cos(phi), sinT * std::sin(phi), cosT);
    Vec3 offset{};
    if (s.startRadius > 0.0f) {
        Vec3 r(_rng.Range(-1.0f, 1.0f), _rng.Range(-1.0f, 1.0f), _rng.Range(-1.0f, 1.0f));
        // Points from the cube's corners are pulled back to the unit sphere, so no particle starts
        // farther out than startRadius.
        offset = Vec3::ClampMagnitude(r, 1.0f) * s.startRadius;
    }
    float speed = _rng.Range(s.speedMin, s.speedMax);
    Particle p;
    if (s.worldSpace) {
        const Transform& t = GetTransform();
        Quat q = t.Rotation();
        p.position = t.Position() + q * offset;
        p.velocity = q * dir * speed;
    } else {
        p.position = offset;
        p.velocity = dir * speed;
    }
    p.age = 0.0f;
    // The floor keeps the age / lifetime divisions in ColorAt and SizeAt away from zero.
    p.lifetime = std::max(0.001f, _rng.Range(s.lifetimeMin, s.lifetimeMax));
    p.tint = s.randomStartColor ? _rng.Value() : 0.0f;
    _particles.push_back(p);
}

void ParticleEffect::Simulate(float dt) {
    if (dt <= 0.0f) return;
    const ParticleSettings& s = _settings;
    Vec3 gravity(0.0f, -9.81f * s.gravity, 0.0f);
    // Local particles fall along the emitter's own down so a moving aura keeps its shape.
    if (!s.worldSpace) gravity = GetTransform().InverseTransformDirection(gravity);
    float keep = std::max(0.0f, 1.0f - s.drag * dt);
    // Survivors are copied down to index w and the tail is cut, which keeps their order and needs
    // no second list.
    std::size_t w = 0;
    for (std::size_t i = 0; i < _particles.size(); ++i) {
        Particle p = _particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        _particles[w++] = p;
    }
    _particles.resize(w);

    if (_emitting) {
        _emitClock += dt;
        // Fractions carry over: at rate 10 and steps of 0.016 the debt gains 0.16, so the seventh
        // step reaches 1.12, releases one and keeps 0.12.
        _emitDebt += s.rate * dt;
        int n = static_cast<int>(_emitDebt);
        _emitDebt -= static_cast<float>(n);
        Emit(n);
        if (!s.looping && _emitClock >= s.duration)
            _emitting = false;
        else if (s.looping && _emitClock >= s.duration && s.burst > 0) {
            // Only the burst repeats at each turn of the clock; the rate runs on unbroken.
            _emitClock = 0.0f;
            Emit(s.burst);
        }
    }
}

Rgba ParticleEffect::ColorAt(const Particle& p) const {
    Rgba start = _settings.startColor;
    if (_settings.randomStartColor) start = Rgba::Lerp(start, _settings.startColorAlt, p.tint);
    return Rgba::Lerp(start, _settings.endColor, p.age / p.lifetime);
}

float ParticleEffect::SizeAt(const Particle& p) const {
    return Mathf::Lerp(_settings.startSize, _settings.endSize, p.age / p.lifetime);
}

void ParticleEffect::Update() {
    Simulate(Time::DeltaTime());
}

}  // namespace engine
