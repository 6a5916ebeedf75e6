/*
 * Gathers the game's log messages into one rich-text string and keeps the panel scrolled to its
 * end. Awake finds the panel's parts, sets its visibility and, in development builds, hooks
 * HandleLog to the engine log until OnDestroy unhooks it. An accepted message is coloured by its
 * level, appended to the string, then passed to the text.
 */
#include "game/ui/DebugLog.h"

#include <algorithm>
#include <cctype>

#include "engine/assets/TypeRegistry.h"
#include "engine/runtime/Application.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/ui/DebugMenuController.h"

namespace game {

void DebugLog::Awake() {
    if (engine::Text* text = _debugText.Get())
        _contentSizeFitter = text->GetSceneObject().GetComponent<engine::ContentSizeFitter>();
    _scrollRect = GetComponent<engine::ScrollRect>();
    // The switch is read once, here, so a change made in the debug menu shows at the next Awake.
    GetSceneObject().SetActive(engine::Application::IsDevelopmentBuild() &&
                               DebugMenuController::ShowDebugLog);
    // Hooked whatever the switch says, so a hidden panel still collects. The lambda holds this, so
    // it must be removed before the object goes.
    if constexpr (engine::Application::IsDevelopmentBuild())
        _listener =
            engine::Log::AddListener([this](const std::string& text, const std::string& stack,
                                            engine::LogLevel level) { HandleLog(text, stack, level); });
}

void DebugLog::OnDestroy() {
    if (_listener >= 0) engine::Log::RemoveListener(_listener);
    _listener = -1;
}

void DebugLog::HandleLog(const std::string& logString, const std::string&, engine::LogLevel type) {
    // all_of is true for an empty string, so empty messages are dropped like blank ones.
    if (std::all_of(logString.begin(), logString.end(), [](unsigned char c) { return std::isspace(c); }))
        return;
    if (!_log.empty()) _log += '\n';
    switch (type) {
        case engine::LogLevel::Error:
        case engine::LogLevel::Assertion:
        case engine::LogLevel::Exception:
            _log += "<color=red>" + logString + "</color>";
            break;
        case engine::LogLevel::Warning:
            _log += "<color=yellow>" + logString + "</color>";
            break;
        case engine::LogLevel::Information:
            _log += logString;
            break;
    }
    if (++_lines > MAX_LINES) {
        _log.erase(0, _log.find('\n') + 1);
        --_lines;
    }
    engine::Text* text = _debugText.Get();
    if (!text) return;
    text->SetText(_log);
    // Resized before scrolling, so that position 0, the bottom, is taken on the new height.
    if (engine::ContentSizeFitter* fitter = _contentSizeFitter.Get()) fitter->SetLayoutVertical();
    if (engine::ScrollRect* scroll = _scrollRect.Get()) scroll->SetVerticalNormalizedPosition(0.0f);
}

void DebugLog::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<DebugLog>("DebugLog").Field("_debugText", &DebugLog::_debugText);
}

CATCHBACK_REGISTER_TYPE(DebugLog);

}  // namespace game
