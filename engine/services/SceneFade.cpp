#include "engine/services/SceneFade.h"

#include <algorithm>

#include "engine/assets/SceneManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenTint.h"
#include "engine/runtime/Log.h"

namespace engine {

SceneFade::SceneFade(Engine& engine)
    : _engine(engine), _tint(std::make_unique<ScreenTint>(ScreenTint::TOP_ORDER)) {}

// The tint is not taken off the render system here: the engine destroys that one first (see
// _tintHost), and it keeps only the pointer, which it never follows again.
SceneFade::~SceneFade() = default;

bool SceneFade::Start(std::string_view sceneName, float interval, Rgba colour) {
    return Engine::Current().GetSystem<SceneFade>().Begin(sceneName, interval, colour);
}

Rgba SceneFade::OverlayColour() {
    if (!Engine::HasCurrent()) return Rgba::Clear();
    const SceneFade* fade = Engine::Current().FindSystem<SceneFade>();
    return fade ? fade->Colour() : Rgba::Clear();
}

bool SceneFade::Begin(std::string_view sceneName, float interval, Rgba colour) {
    // Refused like the load itself would be (error logged, failure handler told), before anything
    // fades toward a load that cannot happen.
    if (!SceneManager::Admits(sceneName, true)) return false;
    if (_phase == Phase::FadingOut) {
        Log::Warning("SceneFade: a fade to '" + _target + "' is under way; the fade to '" +
                     std::string(sceneName) + "' is ignored");
        return false;
    }
    // Coming back from a fade, the new one darkens from where the picture is, without a jump.
    const float covered = Level();
    _target.assign(sceneName);
    _interval = std::max(0.0f, interval);
    _elapsed = covered * _interval;
    _colour = colour;
    _phase = Phase::FadingOut;
    ShowPicture();
    return true;
}

float SceneFade::Level() const {
    if (_phase == Phase::Idle) return 0.0f;
    const float t = _interval > 0.0f ? std::clamp(_elapsed / _interval, 0.0f, 1.0f) : 1.0f;
    return _phase == Phase::FadingOut ? t : 1.0f - t;
}

Rgba SceneFade::Colour() const {
    return _colour.WithAlpha(_colour.a * Level());
}

void SceneFade::OnAfterUpdate() {
    if (_phase == Phase::Idle) return;
    _elapsed += _engine.UnscaledDeltaTime();
    if (_elapsed >= _interval) {
        if (_phase == Phase::FadingOut) {
            // The phase changes before the load, so what wakes inside it sees the fade coming back.
            _phase = Phase::FadingIn;
            _elapsed = 0.0f;
            SceneManager::LoadScene(_target, false);
        } else {
            _phase = Phase::Idle;
        }
    }
    // The render step comes after this one, so the frame shows the colour of this very step.
    ShowPicture();
}

void SceneFade::ShowPicture() {
    _tint->SetColour(Colour());
    if (_phase == Phase::Idle) {
        if (_tintHost) _tintHost->RemoveOverlayPass(*_tint);
        _tintHost = nullptr;
        return;
    }
    // Looked up rather than created: a headless engine without a renderer has nothing to draw.
    // Checked every step, so a renderer made after the fade began still shows it.
    if (!_tintHost) {
        _tintHost = _engine.FindSystem<RenderSystem>();
        if (_tintHost) _tintHost->AddOverlayPass(*_tint);
    }
}

}  // namespace engine
