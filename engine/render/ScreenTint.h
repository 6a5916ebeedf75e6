#pragma once

#include <cstdint>

#include "engine/math/Rgba.h"
#include "engine/render/RenderSystem.h"

namespace engine {

/// A colour laid over the whole finished frame (scene fades, flashes, dimming behind a popup).
/// Register it with RenderSystem::AddOverlayPass; it blends its colour by its alpha over what is
/// already on the screen and draws nothing at all while the alpha is 0. It leaves the GL state
/// as it found it, so the passes after it see no difference.
class ScreenTint : public IOverlayPass {
  public:
    /// The order of a tint that must cover everything, UI canvases included (they draw at
    /// orders far below it, around 0). A fade to black hides the whole screen, buttons and all.
    static constexpr int TOP_ORDER = 1'000'000;

    /// A clear tint drawn at `order` among the overlay passes (fixed: the render system sorts
    /// its passes when one is added).
    explicit ScreenTint(int order = TOP_ORDER) : _order(order) {}
    ~ScreenTint() override;
    ScreenTint(const ScreenTint&) = delete;
    ScreenTint& operator=(const ScreenTint&) = delete;

    /// The colour to lay over the frame; its alpha (clamped to 0..1) is how much it covers.
    void SetColour(Rgba colour);
    /// The colour as set (alpha clamped).
    Rgba Colour() const { return _colour; }
    /// Whether the next frame would show the tint at all.
    bool IsVisible() const { return _colour.a > 0.0f; }

    /// Blends the colour over the screen (a single full-screen triangle).
    void DrawOverlay(int width, int height) override;
    /// Where it sits among the overlay passes (see TOP_ORDER).
    int OverlayOrder() const override { return _order; }

  private:
    void Prepare(std::uint64_t contextId);
    void Release();

    Rgba _colour = Rgba::Clear();
    int _order;
    // GL names of the context they were made in (0 = none yet); rebuilt if the context changes.
    std::uint64_t _contextId = 0;
    unsigned _program = 0;
    unsigned _vao = 0;
    int _colourLocation = -1;
};

}  // namespace engine
