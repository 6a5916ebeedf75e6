#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/ball/Ball.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"
#include "game/core/InGameEvents.h"
#include "game/core/LayerNo.h"
#include "game/enemy/EnemyCore.h"
#include "game/enemy/EnemyHealth.h"
#include "game/player/LockOnTarget.h"
#include "game/ui/PlayingWindowHandler.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempAssets.h"

namespace testsupport {

/// Every game event in order.
class EventLog : public game::IEventSubscribable<game::GameEventType> {
  public:
    EventLog() { game::InGameEvents::Subscribe(this); }
    ~EventLog() override { game::InGameEvents::Dispose(this); }
    void OnTriggerEvent(game::GameEventType e) override {
        events.push_back(e);
        times.push_back(engine::Engine::HasCurrent() ? engine::Engine::Current().GameTime() : 0.0);
    }
    /// Game times at which `e` was triggered.
    std::vector<double> TimesOf(game::GameEventType e) const {
        std::vector<double> out;
        for (std::size_t i = 0; i < events.size(); ++i)
            if (events[i] == e) out.push_back(times[i]);
        return out;
    }
    int Count(game::GameEventType e) const {
        int n = 0;
        for (auto x : events)
            n += x == e ? 1 : 0;
        return n;
    }
    std::vector<game::GameEventType> events;
    std::vector<double> times;
};

/// A headless world with the shipped content plus a few test templates: a standing test enemy
/// (a kinematic capsule on the enemy layer with a lock-on child) with 1 or 3 health.
class GameWorld : public TempDataFolder {
  protected:
    GameWorld() : assets(std::string(CATCHBACK_SOURCE_DIR) + "/assets") {}

    void SetUp() override {
        TempDataFolder::SetUp();
        assets.Write("templates/TestEnemy.template.json", R"({
            "name": "TestEnemy", "layer": "Enemy", "tag": "Enemy",
            "components": [
                {"type": "Rigidbody", "_kinematic": true},
                {"type": "CapsuleCollider", "_radius": 0.4, "_height": 1.8, "_center": [0, 0.9, 0]},
                {"type": "EnemyHealth", "_health": 1},
                {"type": "EnemyCore", "_lockOnTarget": "LockOn"}
            ],
            "children": [{"name": "LockOn", "layer": "LockOnTarget", "transform": {"position": [0, 1.2, 0]},
                          "components": [{"type": "SphereCollider", "_isTrigger": true, "_radius": 0.5},
                                         {"type": "LockOnTarget"}]}]
        })");
        assets.Write("templates/TestEnemy3.template.json", R"({
            "template": "TestEnemy", "name": "TestEnemy3",
            "overrides": {"": {"components": {"EnemyHealth": {"_health": 3}}}}
        })");
        // The playing window as enemies and hands find it: tagged, with its round total.
        assets.Write("templates/TestPlayingWindow.template.json", R"({
            "name": "PlayingWindow", "tag": "PlayingWindow",
            "components": [{"type": "PlayingWindowHandler", "_totalRoundXPText": "Total"}],
            "children": [{"name": "Total", "components": [{"type": "Text"}, {"type": "TotalRoundXPText", "_text": "Total"}]}]
        })");
        WriteTestContent(assets);
        engine.GetSystem<engine::AssetDatabase>().SetRoot(assets.Dir());
        engine.GetSystem<engine::PhysicsWorld>();
    }

    /// A playing window to count the round's experience (make it before what awards any).
    game::PlayingWindowHandler& PlayingWindow() {
        return *Make("TestPlayingWindow", {0, 0, 0}).GetComponent<game::PlayingWindowHandler>();
    }

    /// More templates a test file needs, written before the world starts.
    virtual void WriteTestContent(testsupport::TempAssets&) {}

    engine::SceneObject& Make(const std::string& templateName, const engine::Vec3& position) {
        auto t = engine::Template::Load(templateName);
        EXPECT_TRUE(t) << templateName;
        engine::SceneObject* o = engine::Instantiate(*t, position, engine::Quat::Identity());
        EXPECT_NE(o, nullptr) << templateName;
        return *o;
    }

    /// A held ball (as every generator makes one) of the given owner.
    game::Ball& HeldBall(const engine::Vec3& position, game::BallOwner owner) {
        game::Ball& ball = *Make("Ball", position).GetComponent<game::Ball>();
        ball.SetOwner(owner);
        ball.Grabbed();
        return ball;
    }

    game::EnemyCore& Enemy(const engine::Vec3& position, int health = 1) {
        return *Make(health == 3 ? "TestEnemy3" : "TestEnemy", position).GetComponent<game::EnemyCore>();
    }

    /// A static box on the given layer, `size` big, centred at `position`.
    engine::SceneObject& Box(const std::string& name, int layer, const engine::Vec3& position,
                             const engine::Vec3& size) {
        auto& o = engine::SceneObject::Create(name);
        o.SetLayer(layer);
        o.GetTransform().SetPosition(position);
        o.AddComponent<engine::BoxCollider>().SetSize(size);
        return o;
    }

    engine::SceneObject& Ground() { return Box("Ground", game::LayerNo::GROUND, {0, -0.5f, 0}, {80, 1, 80}); }

    /// Frames of one fixed step each, so every frame runs exactly one physics step.
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(engine.FixedDeltaTime());
    }
    void Seconds(float s) { Steps(static_cast<int>(s / engine.FixedDeltaTime() + 0.5f)); }

    testsupport::TempAssets assets;
    testsupport::LogCapture log;
    EventLog events;
    engine::Engine engine;
};

}  // namespace testsupport
