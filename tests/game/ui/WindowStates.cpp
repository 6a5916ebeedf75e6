/*
 * Plays the game's scenes frame by frame at 60 steps a second to bring a window into a state a
 * test can look at. WindowStates loads the main scene, waits until the event record has seen a new
 * LevelLoaded, then feeds in pointer input and game events and steps the engine so the handlers
 * can answer. The named recipes at the end chain these calls: saved data first, then the scene,
 * then play, then a wait for the window to settle. Window lookups go through the loaded scene's
 * canvas and throw when it is not there.
 */
#include "tests/game/ui/WindowStates.h"

#include <algorithm>
#include <stdexcept>

#include "engine/assets/Instantiate.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/Template.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/GraphicsContext.h"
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
#include "game/data/Data.h"
#include "game/player/LockOnTarget.h"
#include "game/ui/HomeWindowHandler.h"
#include "game/ui/PlayingWindowHandler.h"
#include "game/ui/ResultWindowHandler.h"
#include "game/ui/UIManager.h"

namespace windowtest {

// The event hub is handed this object's own address, so the record has to stay where it is until
// the destructor withdraws it.
EventRecord::EventRecord() {
    game::InGameEvents::Subscribe(this);
}
EventRecord::~EventRecord() {
    game::InGameEvents::Dispose(this);
}
// Counts over the whole record, so whoever waits for a new event must compare with a count taken
// earlier.
int EventRecord::Count(game::GameEventType e) const {
    return static_cast<int>(std::count(order.begin(), order.end(), e));
}

void WindowStates::Seconds(float seconds) {
    // The added half rounds to the nearest frame, so a product that lands just under a whole
    // number loses none: 0.05 s gives 3 frames, 0.75 s gives 45. Less than half a frame steps
    // nothing.
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i)
        _engine.Step(1.0f / 60.0f);
}

bool WindowStates::EnterMain() {
    // Counted before the load begins, so an event raised inside LoadScene still counts and one
    // from an earlier load does not.
    const int before = events.Count(game::GameEventType::LevelLoaded);
    if (!engine::SceneManager::LoadScene("Main")) return false;
    // Gives up after 300 frames, 5 s of game steps, and returns false instead of hanging the test.
    for (int i = 0; i < 300; ++i) {
        _engine.Step(1.0f / 60.0f);
        if (events.Count(game::GameEventType::LevelLoaded) > before) {
            Seconds(0.1f);
            return true;
        }
    }
    return false;
}

// The count is taken on entry, so call this before the reload has raised its LevelLoaded; an event
// already recorded is not seen as new and the wait runs out to false.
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
// Turns fractions of the screen into pixels: (0.5, 0.25) on a 540 x 960 screen is (270, 240).
engine::Vec2 At(float x, float y) {
    return {x * static_cast<float>(engine::Screen::Width()),
            y * static_cast<float>(engine::Screen::Height())};
}
}  // namespace

// The pointer is only queued here; the step lets the game take it in. The finger then stays down
// across later frames until Release.
void WindowStates::Press(float x, float y) {
    _engine.GetSystem<engine::InputSystem>().QueuePointerDown(At(x, y));
    _engine.Step(1.0f / 60.0f);
}

void WindowStates::Release(float x, float y) {
    _engine.GetSystem<engine::InputSystem>().QueuePointerUp(At(x, y));
    _engine.Step(1.0f / 60.0f);
}

// Down and up fall in separate frames, so two frames have passed and no finger is down on return.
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
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (10, 20) and (30, 60)
    // give (20, 40).
    const engine::Vec3 centre = (corners[0] + corners[2]) * 0.5f;
    return engine::RectUtility::WorldToScreenPoint(canvas ? canvas->EventCamera() : nullptr, centre);
}

// Takes pixels, as ScreenPointOf returns them, where Tap takes fractions of the screen.
void WindowStates::TapAt(engine::Vec2 pixels) {
    auto& input = _engine.GetSystem<engine::InputSystem>();
    input.QueuePointerDown(pixels);
    _engine.Step(1.0f / 60.0f);
    input.QueuePointerUp(pixels);
    _engine.Step(1.0f / 60.0f);
}

// The point is measured once, before the press, so let a moving window come to rest first.
void WindowStates::TapOn(const std::string& path) {
    TapAt(ScreenPointOf(path));
}

// The XP goes in before GameClear, while the round is still on; zero or less adds none.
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

// Calls the button's handler directly, so neither the button's place nor a raycast matters.
void WindowStates::OpenSettings() {
    Window<game::HomeWindowHandler>("HomeWindow").OnClickSettingButton();
    Seconds(0.5f);
}

void WindowStates::OpenSkinShop() {
    Window<game::HomeWindowHandler>("HomeWindow").OnClickSkinShopButton();
    Seconds(0.5f);
}

// A bare object with only the tag and the component. The tag matters because targets are also
// looked up by it, as TutorialTest does.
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
    // Out of any hand, as a thrown ball is, but hanging where it is put.
    if (engine::Rigidbody* body = ball.Body()) {
        body->SetUseGravity(false);
        body->SetVelocity(engine::Vec3::Zero());
    }
    return ball;
}

// Also takes a path such as TutorialWindow/SafeArea/LockOn/Circle. A missing canvas and a missing
// child end in the same throw, so the reference returned is always real.
engine::SceneObject& WindowStates::WindowObject(const std::string& name) {
    // Through the canvas's transform, so objects switched off are found too.
    engine::SceneObject* canvas = engine::SceneObject::Find("Canvas");
    engine::Transform* t = canvas ? canvas->GetTransform().Find(name) : nullptr;
    if (!t) throw std::runtime_error("no object " + name + " under the main scene's canvas");
    return t->GetSceneObject();
}

// The named object must carry a CanvasGroup, since the result is dereferenced unchecked.
engine::CanvasGroup& WindowStates::Group(const std::string& name) {
    return *WindowObject(name).GetComponent<engine::CanvasGroup>();
}

// A window halfway through a fade, or opaque but letting touches through, does not count as shown.
// The 0.99 leaves room for a fade that ends a hair below 1.
bool WindowStates::Shown(const std::string& name) {
    engine::CanvasGroup& g = Group(name);
    return g.BlocksRaycasts() && g.Alpha() > 0.99f;
}

game::UIManager& WindowStates::Ui() {
    engine::SceneObject* canvas = engine::SceneObject::Find("Canvas");
    if (!canvas) throw std::runtime_error("no canvas in the main scene");
    return *canvas->GetComponent<game::UIManager>();
}

// Built on the first call and shared afterwards. Recipes set only the saved values they depend on,
// so each expects a fresh save; they return false when their scene does not load.
const std::vector<NamedState>& NamedStates() {
    static const std::vector<NamedState> states = {
        {"home", [](WindowStates& w) { return w.EnterMain(); }},
        {"settings",
         [](WindowStates& w) {
             if (!w.EnterMain()) return false;
             w.OpenSettings();
             return true;
         }},
        {"skins",
         [](WindowStates& w) {
             game::Data::SetUnlockedHandSkins({0, 3, 1});
             game::Data::SetCurrentHandSkin(3);
             if (!w.EnterMain()) return false;
             w.OpenSkinShop();
             return true;
         }},
        {"result",
         [](WindowStates& w) {
             game::Data::SetCurrentSkinGiftProgress(25);
             // Skin 3 is the gift whose purple WindowPictureTest looks for.
             game::Data::SetNextHandSkinIndexInGiftProgress(3);
             game::Data::SetTotalXP(1200);
             if (!w.EnterMain()) return false;
             w.Tap();
             w.Win(1400);
             return true;
         }},
        {"result-unlock",
         [](WindowStates& w) {
             game::Data::SetCurrentSkinGiftProgress(75);
             game::Data::SetNextHandSkinIndexInGiftProgress(3);
             if (!w.EnterMain()) return false;
             w.Tap();
             w.Win(900);
             return true;
         }},
        {"skin-reward",
         [](WindowStates& w) {
             game::Data::SetCurrentSkinGiftProgress(75);
             game::Data::SetNextHandSkinIndexInGiftProgress(3);
             if (!w.EnterMain()) return false;
             w.Tap();
             w.Win(900);
             // Win has already waited until the button is due, so the press comes after the result
             // has played out.
             w.Window<game::ResultWindowHandler>("ResultWindow").OnClickNextLevelButton();
             w.Seconds(1.2f);
             return true;
         }},
        {"defeat",
         [](WindowStates& w) {
             if (!w.EnterMain()) return false;
             w.Tap();
             w.Lose();
             return true;
         }},
        {"hold",
         [](WindowStates& w) {
             if (!w.EnterMain()) return false;
             w.AddTarget({0.0f, 1.2f, 12.0f});
             // Tap leaves no finger down, and on a fresh save this is the throw tutorial, so the
             // throw that follows freezes the game with its hint up.
             w.Tap();
             game::InGameEvents::Trigger(game::GameEventType::EnemyThrowing);
             w.Seconds(0.3f);
             return true;
         }},
        {"release",
         [](WindowStates& w) {
             if (!w.EnterMain()) return false;
             w.AddTarget({0.0f, 1.2f, 12.0f});
             w.Tap();
             game::InGameEvents::Trigger(game::GameEventType::BallCaught);
             w.Seconds(0.5f);
             return true;
         }},
        {"lock-on",
         [](WindowStates& w) {
             // One clear makes the next level the aim tutorial; its hint shows only once a ball is
             // held, hence BallCaught below.
             game::Data::SetClearCount(1);
             if (!w.EnterMain()) return false;
             w.AddTarget({-1.5f, 1.2f, 11.0f});
             w.Tap();
             game::InGameEvents::Trigger(game::GameEventType::BallCaught);
             w.Seconds(0.75f);
             return true;
         }},
        {"reflect",
         [](WindowStates& w) {
             // Four clears lead to the reflect tutorial. It needs a caught ball first, then an
             // enemy ball close ahead; this position is in world units, not measured from the
             // player.
             game::Data::SetClearCount(4);
             if (!w.EnterMain()) return false;
             w.AddTarget({0.0f, 1.2f, 14.0f});
             w.Tap();
             game::InGameEvents::Trigger(game::GameEventType::BallCaught);
             w.AddEnemyBall({0.8f, 1.7f, 6.0f});
             w.Seconds(0.75f);
             return true;
         }},
        {"bonus-home",
         [](WindowStates& w) {
             game::Data::SetClearCount(5);
             game::Data::SetNextLevelIndex(5);
             if (!w.EnterMain()) return false;
             w.Seconds(0.6f);
             return true;
         }},
        {"debug-menu",
         [](WindowStates& w) {
             // The wait runs only if the scene loaded, and the comma then makes the whole
             // expression true. No LevelLoaded is awaited here.
             return engine::SceneManager::LoadScene("DebugMenu") != nullptr && (w.Seconds(0.2f), true);
         }},
        {"select-level",
         [](WindowStates& w) {
             return engine::SceneManager::LoadScene("SelectLevel") != nullptr && (w.Seconds(0.2f), true);
         }},
        {"launch",
         [](WindowStates& w) {
             return engine::SceneManager::LoadScene("Launch") != nullptr && (w.Seconds(0.05f), true);
         }},
    };
    return states;
}

// An unknown name runs nothing and returns false.
bool ReachNamed(WindowStates& states, const std::string& name) {
    // The recipe's steps run with no graphics context set as current. The caller's is put back
    // afterwards, so its next step can draw the state reached, as WindowPictureTest does before
    // reading the frame.
    const std::uint64_t context = engine::GraphicsContext::CurrentId();
    const bool es = engine::GraphicsContext::IsEs();
    engine::GraphicsContext::SetCurrent(0, false);
    bool reached = false;
    for (const NamedState& s : NamedStates())
        if (name == s.name) reached = s.reach(states);
    engine::GraphicsContext::SetCurrent(context, es);
    return reached;
}

}  // namespace windowtest
