/*
 * Exercises the static event bus InGameEvents, which carries game events and input events on
 * separate channels chosen by the enumeration type. The helper listeners write each call into a
 * shared Journal, and the tests compare that journal with the exact expected order. Subscriptions
 * and tracers outlive a single test, so whatever a test adds must be gone when it ends; the
 * fixture checks the subscriber counts. The cases cover nested dispatch, changes to the subscriber
 * list during a dispatch, listeners that throw and components that are destroyed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "game/core/InGameEvents.h"
#include "tests/support/LogCapture.h"

using game::GameEventType;
using game::IEventSubscribable;
using game::InGameEvents;
using game::InputEventType;

namespace {

using Journal = std::vector<std::string>;

// A plain listener of both channels that notes "<label>:<event>" and may act on each event.
class Listener : public IEventSubscribable<GameEventType>, public IEventSubscribable<InputEventType> {
  public:
    Listener(Journal& journal, std::string label) : _journal(journal), _label(std::move(label)) {}
    // Listeners are locals of the test body, so this runs before TearDown counts subscribers. It
    // also keeps the bus from holding a pointer to a dead listener when a test ends early on a
    // failed assertion.
    ~Listener() override { InGameEvents::Dispose(this); }

    void OnTriggerEvent(GameEventType e) override {
        // The entry is written before the callback runs, so events raised inside onGame appear
        // after the event that caused them.
        _journal.push_back(_label + ":" + std::string(game::GameEventTypeName(e)));
        if (onGame) onGame(e);
    }
    void OnTriggerEvent(InputEventType e) override {
        _journal.push_back(_label + ":" + std::string(game::InputEventTypeName(e)));
    }
    std::function<void(GameEventType)> onGame;

  private:
    // Held by reference: the journal must be declared before its listeners so that it is destroyed
    // after them.
    Journal& _journal;
    std::string _label;
};

// A component that follows the convention: subscribe on creation, dispose on destruction.
class BusComponent : public engine::Behaviour, public IEventSubscribable<GameEventType> {
  public:
    // AddComponent has run Awake by the time it returns: the tests trigger events straight
    // afterwards, without stepping the engine, and the component hears them.
    void Awake() override { InGameEvents::Subscribe(this); }
    void OnDestroy() override { InGameEvents::Dispose(this); }
    void OnTriggerEvent(GameEventType e) override {
        // The pointer is null until the test sets it, which it can do only after AddComponent has
        // already subscribed the component. Name() puts the object's name in the entry, for
        // example "killer:PlayerDeath".
        if (journal) journal->push_back(Name() + ":" + std::string(game::GameEventTypeName(e)));
        if (onGame) onGame(e);
    }
    Journal* journal = nullptr;
    std::function<void(GameEventType)> onGame;
};

// Only the game channel.
class GameOnly : public IEventSubscribable<GameEventType> {
  public:
    explicit GameOnly(Journal& j) : _journal(j) {}
    ~GameOnly() override { InGameEvents::Dispose(this); }
    void OnTriggerEvent(GameEventType e) override {
        _journal.push_back("game:" + std::string(GameEventTypeName(e)));
    }

  private:
    Journal& _journal;
};

// Polymorphic but implementing neither channel; subscribing one must leave both counts unchanged.
struct NotAListener {
    virtual ~NotAListener() = default;
};

// The counts are process-wide, so an entry left behind by one test would be called in the next,
// possibly through a dangling pointer.
class EventBusTest : public ::testing::Test {
  protected:
    void TearDown() override {
        EXPECT_EQ(InGameEvents::SubscriberCount<GameEventType>(), 0u) << "a test left a subscriber behind";
        EXPECT_EQ(InGameEvents::SubscriberCount<InputEventType>(), 0u);
    }
};

TEST_F(EventBusTest, OneSubscribeCoversEveryChannelTheListenerImplements) {
    Journal journal;
    Listener both(journal, "both");
    GameOnly gameOnly(journal);
    NotAListener neither;
    InGameEvents::Subscribe(&both);
    InGameEvents::Subscribe(&gameOnly);
    InGameEvents::Subscribe(&neither);
    // The first listener is on both channels and gameOnly on one, which gives 2 game subscribers
    // and 1 input subscriber.
    EXPECT_EQ(InGameEvents::SubscriberCount<GameEventType>(), 2u);
    EXPECT_EQ(InGameEvents::SubscriberCount<InputEventType>(), 1u);

    InGameEvents::Trigger(GameEventType::LevelStart);
    InGameEvents::Trigger(InputEventType::EndTouch);
    InGameEvents::Trigger(42);  // not an event enumeration: ignored
    // EndTouch reaches only the listener that implements the input channel, so the journal has
    // three entries rather than four.
    EXPECT_EQ(journal, (Journal{"both:LevelStart", "game:LevelStart", "both:EndTouch"}));

    journal.clear();
    InGameEvents::Dispose(&both);
    InGameEvents::Dispose(&both);  // not subscribed any more: nothing happens
    InGameEvents::Dispose(&gameOnly);
    InGameEvents::Trigger(GameEventType::LevelStart);
    InGameEvents::Trigger(InputEventType::EndTouch);
    EXPECT_TRUE(journal.empty());
    InGameEvents::Trigger(GameEventType::PlayerDeath);  // no listener at all
}

TEST_F(EventBusTest, ListenersRunInSubscriptionOrderAndDuplicatesRunTwice) {
    Journal journal;
    Listener a(journal, "a"), b(journal, "b");
    InGameEvents::Subscribe(&a);
    InGameEvents::Subscribe(&b);
    // The bus keeps one entry per Subscribe call, so a second call by the same listener makes it
    // run twice, at both of its places in the order.
    InGameEvents::Subscribe(&a);
    InGameEvents::Trigger(GameEventType::BallCaught);
    EXPECT_EQ(journal, (Journal{"a:BallCaught", "b:BallCaught", "a:BallCaught"}));

    journal.clear();
    InGameEvents::Dispose(&a);  // removes both entries
    InGameEvents::Trigger(GameEventType::BallCaught);
    EXPECT_EQ(journal, (Journal{"b:BallCaught"}));
    InGameEvents::Dispose(&b);
}

// A Trigger inside a listener is a plain nested call and not queued: it visits all the listeners
// of its channel before the outer dispatch moves on.
TEST_F(EventBusTest, NestedTriggersRunToTheirEndBeforeTheNextListener) {
    Journal journal;
    // The order of the level start-up: the player controller answers LevelLoaded with
    // PlayerSpawned, which must reach the level manager before the next LevelLoaded listener.
    Listener controller(journal, "controller"), levelManager(journal, "levelManager"),
        window(journal, "window");
    controller.onGame = [](GameEventType e) {
        // The check keeps the nested NavMeshBuilded and PlayerSpawned, which also reach this
        // controller, from triggering again without end.
        if (e == GameEventType::LevelLoaded) {
            InGameEvents::Trigger(GameEventType::NavMeshBuilded);
            InGameEvents::Trigger(InputEventType::BeginTouch);
            InGameEvents::Trigger(GameEventType::PlayerSpawned);
        }
    };
    for (Listener* l : {&controller, &levelManager, &window})
        InGameEvents::Subscribe(l);

    InGameEvents::Trigger(GameEventType::LevelLoaded);
    // Three nested events with three listeners each give nine entries between the controller's
    // LevelLoaded and the levelManager's.
    EXPECT_EQ(journal, (Journal{
                           "controller:LevelLoaded",
                           "controller:NavMeshBuilded",
                           "levelManager:NavMeshBuilded",
                           "window:NavMeshBuilded",
                           "controller:BeginTouch",
                           "levelManager:BeginTouch",
                           "window:BeginTouch",
                           "controller:PlayerSpawned",
                           "levelManager:PlayerSpawned",
                           "window:PlayerSpawned",
                           "levelManager:LevelLoaded",
                           "window:LevelLoaded",
                       }));
}

TEST_F(EventBusTest, AListenerAddedDuringADispatchHearsOnlyLaterEvents) {
    Journal journal;
    Listener spawner(journal, "spawner"), other(journal, "other");
    // Owns the listeners made during the dispatch; through unique_ptr their addresses stay fixed
    // while the vector grows, which the bus relies on as it is given raw pointers.
    std::vector<std::unique_ptr<Listener>> spawned;
    spawner.onGame = [&](GameEventType e) {
        if (e != GameEventType::BallCaught) return;
        // Enough new entries to move the channel's storage while it is being walked.
        for (int i = 0; i < 40; ++i) {
            spawned.push_back(std::make_unique<Listener>(journal, "ball" + std::to_string(i)));
            InGameEvents::Subscribe(spawned.back().get());
        }
    };
    InGameEvents::Subscribe(&spawner);
    InGameEvents::Subscribe(&other);
    InGameEvents::Trigger(GameEventType::BallCaught);
    // None of the 40 new listeners appear, although they joined before the dispatch reached its
    // end.
    EXPECT_EQ(journal, (Journal{"spawner:BallCaught", "other:BallCaught"}));

    journal.clear();
    // Stops the spawner from adding more, so that the second event meets a list of known size.
    spawner.onGame = nullptr;
    InGameEvents::Trigger(GameEventType::EnemyKilled);
    // Two original listeners plus 40 new ones make 42 calls; the new ones take indexes 2 to 41 in
    // the order they subscribed. The size is asserted first because the next lines index into the
    // journal.
    ASSERT_EQ(journal.size(), 42u);
    EXPECT_EQ(journal[2], "ball0:EnemyKilled");
    EXPECT_EQ(journal[41], "ball39:EnemyKilled");
    InGameEvents::Dispose(&spawner);
    InGameEvents::Dispose(&other);
    // Destroying each listener disposes it through its destructor.
    spawned.clear();
}

// The subscription order is killer, victim, disposed, so killer acts while the other two are still
// waiting for their turn in the same dispatch.
TEST_F(EventBusTest, AListenerRemovedOrDestroyedDuringADispatchIsNotCalledAfterwards) {
    Journal journal;
    engine::Engine engine;
    auto& killerObject = engine::SceneObject::Create("killer");
    auto& killer = killerObject.AddComponent<BusComponent>();
    auto& victimObject = engine::SceneObject::Create("victim");
    auto& victim = victimObject.AddComponent<BusComponent>();
    Listener disposed(journal, "disposed");
    InGameEvents::Subscribe(&disposed);
    killer.journal = victim.journal = &journal;
    killer.onGame = [&](GameEventType) {
        // Destroys the victim within the dispatch itself, so the bus must not touch its old entry
        // when it gets there.
        engine::DestroyImmediate(victimObject);
        InGameEvents::Dispose(&disposed);
        InGameEvents::Subscribe(&disposed);  // back at the end: hears the next event only
    };
    InGameEvents::Trigger(GameEventType::PlayerDeath);
    EXPECT_EQ(journal, (Journal{"killer:PlayerDeath"}));

    journal.clear();
    killer.onGame = nullptr;
    InGameEvents::Trigger(GameEventType::PlayerRevive);
    // The victim is gone for good, while the listener that subscribed again is heard once, through
    // its new entry.
    EXPECT_EQ(journal, (Journal{"killer:PlayerRevive", "disposed:PlayerRevive"}));
    InGameEvents::Dispose(&disposed);
    engine::DestroyImmediate(killerObject);
}

// An exception from one listener is logged and goes no further: the remaining listeners run, and
// neither Trigger nor the test sees it.
TEST_F(EventBusTest, AFailingListenerCostsOnlyItsOwnCall) {
    Journal journal;
    engine::Engine engine;
    auto& a = engine::SceneObject::Create("Thrower").AddComponent<BusComponent>();
    auto& b = engine::SceneObject::Create("Next").AddComponent<BusComponent>();
    a.journal = b.journal = &journal;
    a.onGame = [](GameEventType) { throw std::runtime_error("listener broke"); };
    b.onGame = [](GameEventType e) {
        // Reacting to GameClear alone ends the nesting, because this listener also hears the
        // PlayerReachGoal it raises.
        if (e == GameEventType::GameClear) InGameEvents::Trigger(GameEventType::PlayerReachGoal);
    };
    testsupport::LogCapture log;
    InGameEvents::Trigger(GameEventType::GameClear);
    EXPECT_EQ(journal, (Journal{"Thrower:GameClear", "Next:GameClear", "Thrower:PlayerReachGoal",
                                "Next:PlayerReachGoal"}));
    // The Thrower fails twice, once for GameClear and once for the nested PlayerReachGoal, and
    // each failure logs one error. The log must name both the object and the exception's message.
    EXPECT_EQ(log.ErrorCount(), 2);
    EXPECT_TRUE(log.Contains("Thrower"));
    EXPECT_TRUE(log.Contains("listener broke"));

    // The failure left the channel usable: a plain second dispatch runs normally.
    journal.clear();
    a.onGame = nullptr;
    InGameEvents::Trigger(GameEventType::LevelStart);
    EXPECT_EQ(journal, (Journal{"Thrower:LevelStart", "Next:LevelStart"}));
}

TEST_F(EventBusTest, ComponentsHearEventsFromCreationToDestruction) {
    Journal journal;
    engine::Engine engine;
    auto& object = engine::SceneObject::Create("Hands");
    auto& hands = object.AddComponent<BusComponent>();
    hands.journal = &journal;
    InGameEvents::Trigger(GameEventType::LevelStart);
    engine::Destroy(object);
    // The step lets the requested destruction take effect before the next event. DestroyImmediate,
    // used in other tests, needs no step.
    engine.Step();
    InGameEvents::Trigger(GameEventType::GameClear);
    EXPECT_EQ(journal, (Journal{"Hands:LevelStart"}));
}

// Pins a sample of the numeric values, so inserting or reordering enumerators is caught.
TEST_F(EventBusTest, EveryEventHasItsFixedValueAndName) {
    EXPECT_EQ(static_cast<int>(GameEventType::LevelLoaded), 0);
    EXPECT_EQ(static_cast<int>(GameEventType::GameClear), 5);
    EXPECT_EQ(static_cast<int>(GameEventType::PlayerDeath), 11);
    EXPECT_EQ(static_cast<int>(GameEventType::BallCaught), 16);
    EXPECT_EQ(static_cast<int>(GameEventType::OnHeadShot), 27);
    EXPECT_EQ(static_cast<int>(InputEventType::EndTouch), 1);
    EXPECT_EQ(game::GameEventTypeName(GameEventType::EnemyWillThrowFeverBall), "EnemyWillThrowFeverBall");
    // A value one past OnHeadShot, which is 27, has no name and must give "?" rather than fail.
    EXPECT_EQ(game::GameEventTypeName(static_cast<GameEventType>(28)), "?");
}

TEST_F(EventBusTest, EachTracerSeesTheEventsOfItsChannelBeforeTheirListeners) {
    Journal journal;
    Listener l(journal, "l");
    InGameEvents::Subscribe(&l);
    // The tracers capture the local journal by reference and stay set on the bus, so they have to
    // be cleared before the test returns.
    InGameEvents::SetGameEventTracer(
        [&](GameEventType e) { journal.push_back("event " + std::string(game::GameEventTypeName(e))); });
    InGameEvents::SetInputEventTracer(
        [&](InputEventType e) { journal.push_back("input " + std::string(game::InputEventTypeName(e))); });
    InGameEvents::Trigger(GameEventType::LevelLoaded);
    InGameEvents::Trigger(InputEventType::BeginTouch);
    InGameEvents::Trigger(InputEventType::EndTouch);
    InGameEvents::SetGameEventTracer(nullptr);
    InGameEvents::SetInputEventTracer(nullptr);
    InGameEvents::Trigger(GameEventType::LevelStart);
    InGameEvents::Trigger(InputEventType::BeginTouch);
    // Each tracer line comes directly before the listener's line for the same event. The last two
    // entries have none, because both tracers were cleared by then, yet the listener still hears
    // the events.
    EXPECT_EQ(journal, (Journal{"event LevelLoaded", "l:LevelLoaded", "input BeginTouch", "l:BeginTouch",
                                "input EndTouch", "l:EndTouch", "l:LevelStart", "l:BeginTouch"}));
    InGameEvents::Dispose(&l);
}

}  // namespace

namespace {

// A component that never disposes must still never be called once destroyed.
class Forgetful : public engine::Behaviour, public IEventSubscribable<GameEventType> {
  public:
    void Awake() override { InGameEvents::Subscribe(this); }
    // Unlike BusComponent, this does not check its pointer, so calls must be set before the first
    // event.
    void OnTriggerEvent(GameEventType) override { ++*calls; }
    int* calls = nullptr;
};

TEST_F(EventBusTest, ADestroyedComponentThatForgotToDisposeIsDropped) {
    // Declared outside the block so that the counter outlives the engine and its components.
    int calls = 0;
    {
        engine::Engine engine;
        auto& object = engine::SceneObject::Create("Forgetful");
        object.AddComponent<Forgetful>().calls = &calls;
        InGameEvents::Trigger(GameEventType::LevelStart);
        engine::Destroy(object);
        engine.Step();
    }
    InGameEvents::Trigger(GameEventType::LevelStart);
    // Only the event before the destruction counts. TearDown then also expects zero subscribers,
    // although the component never called Dispose.
    EXPECT_EQ(calls, 1);
}

}  // namespace
