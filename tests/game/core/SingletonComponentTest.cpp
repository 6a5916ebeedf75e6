/*
 * Checks how one component per class is kept as the instance while scenes come and go. Each test
 * builds its own engine, creates objects whose components wake, and then reads Instance() and the
 * fate of the copies. The first copy to wake moves its object to the scene that outlives loads,
 * and a later copy has to be gone with its object after the next step. Copies that should vanish
 * are held through Ref, which reads as false once its target is destroyed, while survivors may be
 * held by plain reference.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/core/SingletonComponent.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempAssets.h"

namespace {

class Manager : public game::SingletonComponent<Manager> {
  public:
    // The counter is held by reference, so it must outlive the engine that owns the component; the
    // tests declare it before the engine, so it is destroyed after it.
    explicit Manager(int& setups) : _setups(setups) {}
    void Awake() override {
        SingletonComponent::Awake();
        ++_setups;  // every copy does its own set-up, the discarded one too
    }

  private:
    int& _setups;
};

class OtherManager : public game::SingletonComponent<OtherManager> {};

class Bystander : public engine::Behaviour {};

// A singleton the content loader can make.
class Keeper : public game::SingletonComponent<Keeper> {
  public:
    static void RegisterType(engine::TypeRegistry& r) { r.AddComponent<Keeper>("Keeper"); }
};

TEST(SingletonComponentTest, TheFirstCopySurvivesSceneLoadsAndLaterCopiesTakeTheirObjectDown) {
    int setups = 0;
    engine::Engine engine;
    EXPECT_EQ(Manager::Instance(), nullptr) << "never creates one";

    engine::Scene& main = engine.CreateScene("Main");
    auto& firstObject = engine::SceneObject::Create("Managers", &main);
    Manager& first = firstObject.AddComponent<Manager>(setups);
    EXPECT_EQ(Manager::Instance(), &first);
    // Outside a batch the component wakes inside AddComponent, so the move to the surviving scene
    // is already visible here, without a step.
    EXPECT_EQ(&firstObject.GetScene(), &engine.DontDestroyOnLoadScene());

    // Reloading the main scene brings a second copy on an object with other components.
    engine.CloseScene(main);
    engine::Scene& reloaded = engine.CreateScene("Main");
    auto& copyObject = engine::SceneObject::Create("Managers", &reloaded);
    engine::Ref<Bystander> bystander = copyObject.AddComponent<Bystander>();
    engine::Ref<Manager> copy = copyObject.AddComponent<Manager>(setups);
    engine.Step();

    EXPECT_FALSE(copy) << "the copy's object is destroyed";
    EXPECT_FALSE(bystander) << "with every other component on it";
    EXPECT_EQ(Manager::Instance(), &first);
    EXPECT_TRUE(first.IsAlive());
    EXPECT_EQ(setups, 2);
    EXPECT_EQ(OtherManager::Instance(), nullptr) << "each class has its own instance";
}

TEST(SingletonComponentTest, AfterTheInstanceIsDestroyedTheNextReadSearchesAgain) {
    int setups = 0;
    engine::Engine engine;
    auto& firstObject = engine::SceneObject::Create("First");
    firstObject.AddComponent<Manager>(setups);

    // An inactive object's component is not found, and its creation step waits for activation.
    auto& laterObject = engine::SceneObject::Create("Later");
    laterObject.SetActive(false);
    Manager& later = laterObject.AddComponent<Manager>(setups);

    // DestroyImmediate takes effect before the next line, with no step in between, so Instance()
    // must not hand out the old pointer.
    engine::DestroyImmediate(firstObject);
    EXPECT_EQ(Manager::Instance(), nullptr);

    laterObject.SetActive(true);
    EXPECT_EQ(Manager::Instance(), &later);
    EXPECT_EQ(&laterObject.GetScene(), &engine.DontDestroyOnLoadScene());
    // A copy wrongly taken for a duplicate would be gone after this step, which gives IsAlive()
    // something to prove.
    engine.Step();
    EXPECT_TRUE(later.IsAlive());
}

TEST(SingletonComponentTest, InstanceFindsAnActiveCopyBeforeItHasWoken) {
    int setups = 0;
    engine::Engine engine;
    // A scene file builds all objects first and wakes them afterwards, in creation order, while
    // its scene does not count as loaded yet.
    engine::Scene& loading = engine.CreateScene("Main");
    loading.SetLoaded(false);
    engine.SetActiveScene(loading);
    engine.BeginBatch();
    auto& a = engine::SceneObject::Create("A");
    Manager& first = a.AddComponent<Manager>(setups);
    auto& b = engine::SceneObject::Create("B");
    engine::Ref<Manager> second = b.AddComponent<Manager>(setups);
    // Neither copy has woken, so the search returns the one created first. EndBatch() then wakes
    // it, and it must accept being the instance already instead of taking itself for a duplicate.
    EXPECT_EQ(Manager::Instance(), &first);
    engine.EndBatch();
    engine.Step();
    EXPECT_EQ(Manager::Instance(), &first);
    EXPECT_FALSE(second);
    EXPECT_EQ(setups, 2);
}

TEST(SingletonComponentTest, AFreshEngineStartsWithoutAnInstance) {
    int setups = 0;
    {
        engine::Engine first;
        engine::SceneObject::Create("M").AddComponent<Manager>(setups);
        ASSERT_NE(Manager::Instance(), nullptr);
    }
    // The first engine was destroyed with a live instance in it; a pointer left behind in static
    // state would show up in the read below.
    engine::Engine second;
    EXPECT_EQ(Manager::Instance(), nullptr);
}

TEST(SingletonComponentTest, ReloadingTheMainSceneFileKeepsTheFirstInstance) {
    testsupport::LogCapture log;
    testsupport::TempAssets assets;
    Keeper::RegisterType(engine::TypeRegistry::Global());
    assets.Write("resources/SceneList.json", R"({"type": "SceneList", "_scenes": ["Main"]})");
    assets.Write("scenes/Main.scene.json", R"({"objects": [
        {"name": "Before"}, {"name": "Keeper", "components": [{"type": "Keeper"}]}, {"name": "After"}]})");
    engine::Engine engine;
    engine.GetSystem<engine::AssetDatabase>().SetRoot(assets.Dir());

    ASSERT_NE(engine::SceneManager::LoadScene("Main"), nullptr);
    engine.RunFrames(2);
    engine::Ref<Keeper> first = Keeper::Instance();
    ASSERT_TRUE(first);
    EXPECT_EQ(&first->GetSceneObject().GetScene(), &engine.DontDestroyOnLoadScene());

    for (int reload = 0; reload < 2; ++reload) {
        engine::Scene* main = engine::SceneManager::LoadScene("Main");
        ASSERT_NE(main, nullptr);
        engine.RunFrames(2);
        EXPECT_TRUE(first);
        EXPECT_EQ(Keeper::Instance(), first.Get());
        // The load makes three more objects next to the kept Keeper. The old Before and After went
        // with their scene and the new Keeper copy with its object, so 1 + 3 - 1 = 3 remain.
        EXPECT_EQ(engine::SceneObject::FindObjectsWithTag("Untagged").size(), 3u)
            << "Before and After of the reloaded scene, and the one Keeper";
        EXPECT_EQ(engine::SceneObject::Find("Keeper"), &first->GetSceneObject())
            << "the copy's object is gone";
    }
    EXPECT_EQ(log.ErrorCount(), 0);
}

}  // namespace
