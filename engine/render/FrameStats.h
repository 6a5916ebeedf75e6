#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Engine;

/// What each frame cost: its draw calls (3D and UI, and those into the shadow map), its
/// triangles, the time the simulation took (the frame's step without drawing) and the time
/// drawing took. The program's loop brackets
/// every frame with BeginFrame and EndFrame; the figures are summed up at the end as the
/// minimum, median and maximum per frame. Keeping a sample costs no allocation until the
/// reserved room (an hour of frames) is used up.
class FrameStats {
  public:
    struct Sample {
        int drawCalls = 0;
        /// Draws into the shadow map, on top of drawCalls.
        int shadowDrawCalls = 0;
        std::int64_t triangles = 0;
        double simulationMs = 0.0;
        double renderMs = 0.0;
    };

    FrameStats();

    /// Just before the engine steps a frame.
    void BeginFrame();
    /// Just after: the frame's time and the render system's figures of that frame.
    void EndFrame(const Engine& engine);

    const std::vector<Sample>& Samples() const { return _samples; }
    /// The last frame's figures (zeros before the first).
    Sample Last() const { return _samples.empty() ? Sample{} : _samples.back(); }
    /// One line per figure: "draw calls  min 12  median 40  max 44", with the number of frames.
    std::string Summary() const;

  private:
    std::vector<Sample> _samples;
    std::chrono::steady_clock::time_point _begin;
};

}  // namespace engine
