#pragma once

#include "engine/input/Key.h"
#include "engine/scene/Component.h"

namespace engine {

class FrameStats;
class Text;

/// The last frames' figures of a FrameStats on screen, in a corner over everything (development
/// builds make one): draw calls, triangles and the simulation and render times. A key shows and
/// hides it; it starts hidden and, hidden, costs nothing.
class FrameStatsView : public Behaviour {
  public:
    /// The key that shows and hides the figures.
    static constexpr Key TOGGLE_KEY = Key::S;
    /// Seconds between two refreshes of the text (so the figures can be read).
    static constexpr float REFRESH_SECONDS = 0.25f;

    /// Makes the view (a canvas of its own that survives scene loads) over `stats`, which must
    /// outlive it.
    static FrameStatsView& Create(const FrameStats& stats);

    bool IsShown() const;
    void SetShown(bool shown);

  protected:
    void Update() override;

  private:
    void Refresh();

    const FrameStats* _stats = nullptr;
    Text* _text = nullptr;
    float _sinceRefresh = 0.0f;
    // Whether frames waited for the GPU before the view was shown (it makes them wait, so the
    // render time it shows is the whole cost).
    bool _finishedBefore = false;
};

}  // namespace engine
