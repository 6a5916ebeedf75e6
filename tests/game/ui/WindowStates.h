#pragma once

// Drives the shipped main scene to the moments its windows show: the home window over the first
// level, a won play with its result, a death, the skin reward, the settings and skin windows and
// the tutorial hints. The window tests assert on these states and tools/window-pictures draws
// them, so what a person looks at is what the tests check.
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

namespace engine {
class CanvasGroup;
class Engine;
class SceneObject;
}  // namespace engine

namespace game {
class Ball;
class LockOnTarget;
class UIManager;
}  // namespace game

namespace windowtest {

/// The game events so far, in order.
class EventRecord : public game::IEventSubscribable<game::GameEventType> {
  public:
    EventRecord();
    ~EventRecord() override;
    void OnTriggerEvent(game::GameEventType e) override { order.push_back(e); }
    int Count(game::GameEventType e) const;
    std::vector<game::GameEventType> order;
};

class WindowStates {
  public:
    /// The engine must be current, with its asset folder and data folder set.
    explicit WindowStates(engine::Engine& engine) : _engine(engine) {}

    /// Enters the main scene (as the loading window's fade does) and steps until its level has
    /// loaded; false when no level loaded in five seconds.
    bool EnterMain();
    /// Steps 1/60 s frames for `seconds` of unscaled time.
    void Seconds(float seconds);
    /// Steps until the main scene has been entered again (after a reload); false after 5 s.
    bool UntilReloaded();

    /// A touch in the middle of the screen, down and up: starts the level.
    void Tap(float xFraction = 0.5f, float yFraction = 0.5f);
    /// The same down only, and up only.
    void Press(float xFraction = 0.5f, float yFraction = 0.5f);
    void Release(float xFraction = 0.5f, float yFraction = 0.5f);
    /// Where an object of the canvas ("ResultWindow/SafeArea/NextButton") is on the screen, in
    /// pixels from the bottom left; and a tap there.
    engine::Vec2 ScreenPointOf(const std::string& path);
    void TapOn(const std::string& path);
    /// A tap at a screen point in pixels.
    void TapAt(engine::Vec2 pixels);

    /// Earns `roundXP` in the play and wins it; then waits until the next-level button is up.
    void Win(int roundXP);
    /// The player dies; then waits until the defeat window has come in.
    void Lose();
    /// Opens a window from the home window's buttons and waits for its fade.
    void OpenSettings();
    void OpenSkinShop();

    /// A lock-on target (as an enemy carries) at a world position, before the level starts.
    game::LockOnTarget& AddTarget(const engine::Vec3& position);
    /// An enemy's ball on its way (out of any hand), hanging still at a world position.
    game::Ball& AddEnemyBall(const engine::Vec3& position);

    /// The window root of a window object under the canvas ("ResultWindow"...).
    engine::SceneObject& WindowObject(const std::string& name);
    template <class T>
    T& Window(const std::string& name);
    engine::CanvasGroup& Group(const std::string& name);
    /// Whether a window shows (its group blocks raycasts and is nearly opaque).
    bool Shown(const std::string& name);
    game::UIManager& Ui();

    EventRecord events;

  private:
    engine::Engine& _engine;
};

/// A moment a player sees, by name: what brings a fresh run on a fresh save there (false when
/// it could not be reached). The home window, settings, skins, result, result-unlock,
/// skin-reward, defeat, the hold, release, lock-on and reflect hints, bonus-home, debug-menu,
/// select-level and launch.
struct NamedState {
    const char* name;
    std::function<bool(WindowStates&)> reach;
};
const std::vector<NamedState>& NamedStates();
/// Reaches the named state without drawing the frames on the way there (the software rasteriser
/// would spend seconds on them); the next frame is drawn as usual. False when there is no such
/// state or it was not reached.
bool ReachNamed(WindowStates& states, const std::string& name);

}  // namespace windowtest

#include "engine/scene/SceneObject.h"

template <class T>
T& windowtest::WindowStates::Window(const std::string& name) {
    return *WindowObject(name).GetComponent<T>();
}
