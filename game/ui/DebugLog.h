#pragma once

#include <cstddef>
#include <string>

#include "engine/runtime/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class ContentSizeFitter;
class ScrollRect;
class Text;
class TypeRegistry;
}  // namespace engine

namespace game {

/// The on-screen log for testers: a scrolling panel that collects the game's log lines, errors
/// in red and warnings in yellow, newest at the bottom. It is shown only in development builds
/// (Application::IsDevelopmentBuild, the CATCHBACK_DEVELOPMENT_BUILD build setting) and only
/// while the debug menu's log switch is on; a release build neither shows nor collects anything.
/// It keeps the newest MAX_LINES lines, so a chatty run cannot make every new line cost more.
class DebugLog : public engine::Behaviour {
  public:
    static constexpr std::size_t MAX_LINES = 200;

    /// Adds one log line (the stack text is not shown).
    void HandleLog(const std::string& logString, const std::string& stackTrace, engine::LogLevel type);
    /// The text shown.
    const std::string& Collected() const { return _log; }

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Ref<engine::Text> _debugText;
    engine::Ref<engine::ContentSizeFitter> _contentSizeFitter;
    engine::Ref<engine::ScrollRect> _scrollRect;
    std::string _log;
    std::size_t _lines = 0;
    int _listener = -1;
};

}  // namespace game
