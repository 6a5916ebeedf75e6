#pragma once

#include <cstdint>

namespace engine {

/// Game and unscaled time of the current engine. Game time stops while the time scale is 0.
/// Inside FixedUpdate, GameTime and DeltaTime are the fixed step's.
class Time {
  public:
    /// Game time in seconds since start.
    static double GameTime();
    /// Scaled duration of this frame (capped by MaximumDeltaTime before scaling).
    static float DeltaTime();
    static double UnscaledTime();
    static float UnscaledDeltaTime();
    static float TimeScale();
    /// Negative values are clamped to 0.
    static void SetTimeScale(float scale);
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    /// Game time at the last fixed step.
    static double FixedTime();
    static float MaximumDeltaTime();
    /// Frames begun so far (1 during the first frame).
    static std::uint64_t FrameCount();
    /// Whether the code runs inside a fixed step.
    static bool InFixedStep();
};

}  // namespace engine
