#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/services/HapticKind.h"

namespace engine {

/// Something that can make a device vibrate (a rumble-capable game controller, later a phone's
/// motor). The platform layer provides one when it finds such a device.
class IHapticDevice {
  public:
    virtual ~IHapticDevice() = default;
    /// Vibrates with `strength` (0 to 1) for `seconds`.
    virtual void Rumble(float strength, float seconds) = 0;
};

/// Short vibrations that mark physical moments of play. Every pulse is recorded per engine (tests
/// and `--trace-events` read them) and, unless muted, played on the device when there is one.
class Haptics : public EngineSystem {
  public:
    /// One pulse as it was asked for.
    struct Pulse {
        HapticKind kind;
        std::uint64_t frame;
        double time;
        /// False when the pulse was muted.
        bool played;
    };

    explicit Haptics(Engine& engine) : _engine(engine) {}

    /// Plays one pulse of `kind` unless the gate says haptics are off.
    static void Play(HapticKind kind);
    /// Plays one pulse whatever the gate says (the confirmation of switching haptics off).
    static void PlayAlways(HapticKind kind);

    /// The question asked before every pulse (the game's stored vibration switch); always on
    /// when unset. Process-wide.
    static void SetGate(std::function<bool()> gate);
    /// The device pulses go to; nullptr for none (pulses are then only recorded). Process-wide.
    static void SetDevice(IHapticDevice* device);
    /// Called for every pulse as it is recorded (event tracing). Process-wide.
    static void SetTracer(std::function<void(const Pulse&)> tracer);

    /// How each kind feels: strength 0 to 1 and length in seconds.
    static void Feel(HapticKind kind, float& strength, float& seconds);

    /// The pulses of this engine so far, oldest first.
    const std::vector<Pulse>& Pulses() const { return _pulses; }
    void ClearPulses() { _pulses.clear(); }

  private:
    void Record(HapticKind kind, bool force);

    Engine& _engine;
    std::vector<Pulse> _pulses;
};

}  // namespace engine
