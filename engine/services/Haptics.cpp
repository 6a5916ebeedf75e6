/*
 * Records haptic pulses per engine and passes the unmuted ones to a device. Both play calls end in
 * Record, which asks the gate, stores the pulse, tells the tracer and only then looks up the feel
 * and rumbles. Gate, device and tracer live in one process-wide object, so they outlast any single
 * engine and apply to all of them.
 */
#include "engine/services/Haptics.h"

#include <utility>

namespace engine {

namespace {

// The device is not owned: whoever sets it must set nullptr before destroying it.
struct Shared {
    std::function<bool()> gate;
    IHapticDevice* device = nullptr;
    std::function<void(const Haptics::Pulse&)> tracer;
};

// Built on first use, so the setters work before any engine exists.
Shared& Global() {
    static Shared shared;
    return shared;
}

}  // namespace

std::string_view HapticKindName(HapticKind kind) {
    switch (kind) {
        case HapticKind::Selection:
            return "Selection";
        case HapticKind::Success:
            return "Success";
        case HapticKind::Warning:
            return "Warning";
        case HapticKind::Failure:
            return "Failure";
        case HapticKind::LightImpact:
            return "LightImpact";
        case HapticKind::MediumImpact:
            return "MediumImpact";
        case HapticKind::HeavyImpact:
            return "HeavyImpact";
    }
    // Reached only by a value outside the enum, such as a bad cast.
    return "Unknown";
}

// A value outside the enum leaves both outputs untouched, so callers should initialise them, as
// Record does with zeros.
void Haptics::Feel(HapticKind kind, float& strength, float& seconds) {
    // Impacts are single taps of rising weight; the notification kinds are a little longer so
    // they read as a message rather than a hit.
    switch (kind) {
        case HapticKind::Selection:
            strength = 0.15f, seconds = 0.010f;
            break;
        case HapticKind::LightImpact:
            strength = 0.30f, seconds = 0.020f;
            break;
        case HapticKind::MediumImpact:
            strength = 0.55f, seconds = 0.035f;
            break;
        case HapticKind::HeavyImpact:
            strength = 0.90f, seconds = 0.050f;
            break;
        case HapticKind::Success:
            strength = 0.50f, seconds = 0.080f;
            break;
        case HapticKind::Warning:
            strength = 0.70f, seconds = 0.120f;
            break;
        case HapticKind::Failure:
            strength = 1.00f, seconds = 0.180f;
            break;
    }
}

void Haptics::Play(HapticKind kind) {
    // Without a current engine the pulse is dropped entirely, with no record and no trace.
    if (Engine::HasCurrent()) Engine::Current().GetSystem<Haptics>().Record(kind, false);
}

void Haptics::PlayAlways(HapticKind kind) {
    if (Engine::HasCurrent()) Engine::Current().GetSystem<Haptics>().Record(kind, true);
}

void Haptics::Record(HapticKind kind, bool force) {
    Shared& shared = Global();
    // A forced pulse does not call the gate at all, and an unset gate counts as on.
    const bool on = force || !shared.gate || shared.gate();
    // The last field says only that the pulse was not muted; it is true even when no device is
    // set.
    _pulses.push_back({kind, _engine.FrameCount(), _engine.GameTime(), on});
    // Muted pulses are traced too. The tracer gets a reference into the vector, which the next
    // pulse may invalidate, so it must copy what it wants to keep.
    if (shared.tracer) shared.tracer(_pulses.back());
    if (!on || !shared.device) return;
    float strength = 0.0f, seconds = 0.0f;
    Feel(kind, strength, seconds);
    shared.device->Rumble(strength, seconds);
}

void Haptics::SetGate(std::function<bool()> gate) {
    Global().gate = std::move(gate);
}

void Haptics::SetDevice(IHapticDevice* device) {
    Global().device = device;
}

void Haptics::SetTracer(std::function<void(const Pulse&)> tracer) {
    Global().tracer = std::move(tracer);
}

}  // namespace engine
