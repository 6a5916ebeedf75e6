#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Rgba.h"
#include "engine/runtime/Engine.h"

namespace engine {

class RenderSystem;
class ScreenTint;

/// The transition between scenes: the screen fades to a colour over the interval, the named
/// scene replaces the loaded ones (a single load), and the colour fades away again over the same
/// interval. It runs on unscaled time, so a paused game still leaves. The picture is a screen
/// tint in the overlay colour, laid over everything the renderer draws (UI included) while a
/// fade runs; without a renderer or a GL context the fade runs the same and draws nothing.
class SceneFade : public EngineSystem {
  public:
    /// Where a fade is.
    enum class Phase { Idle, FadingOut, FadingIn };

    explicit SceneFade(Engine& engine);
    ~SceneFade() override;

    /// Starts a fade into `sceneName` on the current engine (see Begin).
    static bool Start(std::string_view sceneName, float interval, Rgba colour = Rgba::Black());
    /// The current engine's fade colour, its alpha scaled by how far the fade is; fully
    /// transparent when no fade runs (or no fade was ever started).
    static Rgba OverlayColour();

    /// Starts a fade into `sceneName`. Refused (false) for a name the scene manager refuses
    /// (SceneManager::Admits: error logged, failure handler told), so nothing fades toward a load
    /// that cannot happen; ignored (false) while another
    /// fade has yet to load its scene, so a second tap on a button does not load twice. While
    /// the last fade is still coming back, the new one takes over from the current colour.
    bool Begin(std::string_view sceneName, float interval, Rgba colour = Rgba::Black());
    /// The overlay colour of this engine's fade (see OverlayColour).
    Rgba Colour() const;
    /// How opaque the overlay is, 0 to 1.
    float Level() const;
    /// Where the fade is.
    Phase CurrentPhase() const { return _phase; }
    /// Whether a fade is running.
    bool IsRunning() const { return _phase != Phase::Idle; }
    /// The scene the running (or last) fade goes to.
    const std::string& TargetScene() const { return _target; }

    /// Advances the fade after Update, and loads the scene when the screen is covered.
    void OnAfterUpdate() override;

    /// The overlay that shows the fade (for inspection; the fade sets its colour).
    const ScreenTint& Tint() const { return *_tint; }

  private:
    void ShowPicture();

    Engine& _engine;
    std::unique_ptr<ScreenTint> _tint;  // made once with the fade, never per frame
    // The render system the tint is registered with while a fade runs, else null. At teardown
    // the engine drops the render system (a later system) before this one; it draws no more
    // frames then, so the pointer is never followed after that.
    RenderSystem* _tintHost = nullptr;
    Phase _phase = Phase::Idle;
    std::string _target;
    float _interval = 0.0f;
    float _elapsed = 0.0f;
    Rgba _colour = Rgba::Black();
};

}  // namespace engine
