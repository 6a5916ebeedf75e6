#include "tests/game/ui/WindowStates.h"

#include <algorithm>
#include <stdexcept>

#include "engine/assets/Instantiate.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/Template.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectUtility.h"
#include "game/ball/Ball.h"
#include "game/core/InGameEvents.h"
#include "game/core/TagName.h"
#include "game/player/LockOnTarget.h"
#include "game/ui/HomeWindowHandler.h"
#include "game/ui/PlayingWindowHandler.h"
#include "game/ui/UIManager.h"

namespace windowtest {

EventRecord::EventRecord() {
    game::InGameEvents::Subscribe(this);
}
EventRecord::~EventRecord() {
    game::InGameEvents::Dispose(this);
}
int EventRecord::Count(game::GameEventType e) const {
    return static_cast<int>(std::count(order.begin(), order.end(), e));
}

void WindowStates::Seconds(float seconds) {
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i)
        _engine.Step(1.0f / 60.0f);
}

bool WindowStates::EnterMain() {
    const int before = events.Count(game::GameEventType::LevelLoaded);
    if (!engine::SceneManager::LoadScene("Main")) return false;
    for (int i = 0; i < 300; ++i) {
        _engine.Step(1.0f / 60.0f);
        if (events.Count(game::GameEventType::LevelLoaded) > before) {
            Seconds(0.1f);
            return true;
        }
    }
    return false;
}

bool WindowStates::UntilReloaded() {
    const int before = events.Count(game::GameEventType::LevelLoaded);
    for (int i = 0; i < 300; ++i) {
        _engine.Step(1.0f / 60.0f);
        if (events.Count(game::GameEventType::LevelLoaded) > before) {
            Seconds(0.1f);
            return true;
        }
    }
    return false;
}

namespace {
engine::Vec2 At(float x, float y) {
    return {x * static_cast<float>(engine::Screen::Width()),
            y * static_cast<float>(engine::Screen::Height())};
}
}  // namespace

void WindowStates::Press(float x, float y) {
    _engine.GetSystem<engine::InputSystem>().QueuePointerDown(At(x, y));
    _engine.Step(1.0f / 60.0f);
}

void WindowStates::Release(float x, float y) {
    _engine.GetSystem<engine::InputSystem>().QueuePointerUp(At(x, y));
    _engine.Step(1.0f / 60.0f);
}

void WindowStates::Tap(float x, float y) {
    Press(x, y);
    Release(x, y);
}

engine::Vec2 WindowStates::ScreenPointOf(const std::string& path) {
    engine::SceneObject& o = WindowObject(path);
    engine::Canvas* canvas = o.GetComponentInParent<engine::Canvas>(true);
    // The canvas is placed in front of its camera when it is laid out (a draw or a raycast).
    if (canvas) canvas->RefreshLayout();
    engine::Vec3 corners[4];
    engine::RectTransform::Of(o).GetWorldCorners(corners);
    const engine::Vec3 centre = (corners[0] + corners[2]) * 0.5f;
    return engine::RectUtility::WorldToScreenPoint(canvas ? canvas->EventCamera() : nullptr, centre);
}

void WindowStates::TapAt(engine::Vec2 pixels) {
    auto& input = _engine.GetSystem<engine::InputSystem>();
    input.QueuePointerDown(pixels);
    _engine.Step(1.0f / 60.0f);
    input.QueuePointerUp(pixels);
    _engine.Step(1.0f / 60.0f);
}

void WindowStates::TapOn(const std::string& path) {
    TapAt(ScreenPointOf(path));
}

void WindowStates::Win(int roundXP) {
    if (roundXP > 0) Window<game::PlayingWindowHandler>("PlayingWindow").AddXP(roundXP, {0, 1, 5});
    game::InGameEvents::Trigger(game::GameEventType::GameClear);
    // Result at 1 s, gift meter until 2.8 s, rank bar from 3.3 s to 4.3 s, then the button.
    Seconds(4.8f);
}

void WindowStates::Lose() {
    game::InGameEvents::Trigger(game::GameEventType::PlayerDeath);
    Seconds(2.0f);
}

void WindowStates::OpenSettings() {
    Window<game::HomeWindowHandler>("HomeWindow").OnClickSettingButton();
    Seconds(0.5f);
}

void WindowStates::OpenSkinShop() {
    Window<game::HomeWindowHandler>("HomeWindow").OnClickSkinShopButton();
    Seconds(0.5f);
}

game::LockOnTarget& WindowStates::AddTarget(const engine::Vec3& position) {
    engine::SceneObject& o = engine::SceneObject::Create("Target");
    o.SetTag(std::string(game::TagName::LOCK_ON_TARGET));
    o.GetTransform().SetPosition(position);
    return o.AddComponent<game::LockOnTarget>();
}

game::Ball& WindowStates::AddEnemyBall(const engine::Vec3& position) {
    auto t = engine::Template::Load("Ball");
    if (!t) throw std::runtime_error("no Ball template");
    engine::SceneObject* o = engine::Instantiate(*t, position, engine::Quat::Identity());
    game::Ball& ball = *o->GetComponent<game::Ball>();
    ball.SetOwner(game::BallOwner::Enemy);
    ball.Grabbed();
    return ball;
}

engine::SceneObject& WindowStates::WindowObject(const std::string& name) {
    // Through the canvas's transform, so objects switched off are found too.
    engine::SceneObject* canvas = engine::SceneObject::Find("Canvas");
    engine::Transform* t = canvas ? canvas->GetTransform().Find(name) : nullptr;
    if (!t) throw std::runtime_error("no object " + name + " under the main scene's canvas");
    return t->GetSceneObject();
}

engine::CanvasGroup& WindowStates::Group(const std::string& name) {
    return *WindowObject(name).GetComponent<engine::CanvasGroup>();
}

bool WindowStates::Shown(const std::string& name) {
    engine::CanvasGroup& g = Group(name);
    return g.BlocksRaycasts() && g.Alpha() > 0.99f;
}

game::UIManager& WindowStates::Ui() {
    engine::SceneObject* canvas = engine::SceneObject::Find("Canvas");
    if (!canvas) throw std::runtime_error("no canvas in the main scene");
    return *canvas->GetComponent<game::UIManager>();
}

}  // namespace windowtest
