#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempAssets.h"

namespace {

// Counts its per-frame hooks; one override is private, as a class may keep it.
class HookCounter : public engine::Behaviour {
  public:
    static void RegisterType(engine::TypeRegistry& r) { r.AddComponent<HookCounter>("HookCounter"); }
    void Update() override { ++updates; }
    int updates = 0;
    int lates = 0;

  private:
    void LateUpdate() override { ++lates; }
};
CATCHBACK_REGISTER_TYPE(HookCounter);

}  // namespace

// Components the loader makes (from a file, or copying a live object) get the hooks their class
// overrides, like those added in code.
TEST(FrameHooksLoading, LoadedAndCopiedComponentsGetTheHooksTheirClassOverrides) {
    testsupport::LogCapture log;
    testsupport::TempAssets assets;
    assets.Write("resources/SceneList.json", R"({"type": "SceneList", "_scenes": ["Counting"]})");
    assets.Write("scenes/Counting.scene.json", R"({"objects": [
        {"name": "A", "components": [{"type": "HookCounter"}]},
        {"name": "B", "components": [{"type": "HookCounter"}]}]})");
    engine::Engine engine;
    engine.GetSystem<engine::AssetDatabase>().SetRoot(assets.Dir());
    ASSERT_NE(engine::SceneManager::LoadScene("Counting"), nullptr);
    engine::SceneObject* copy = engine::Instantiate(*engine::SceneObject::Find("A"));
    ASSERT_NE(copy, nullptr);

    engine.RunFrames(3);
    for (const char* name : {"A", "B"}) {
        auto* counter = engine::SceneObject::Find(name)->GetComponent<HookCounter>();
        EXPECT_EQ(counter->updates, 3) << name;
        EXPECT_EQ(counter->lates, 3) << name;
    }
    EXPECT_EQ(copy->GetComponent<HookCounter>()->updates, 3);
    EXPECT_EQ(copy->GetComponent<HookCounter>()->lates, 3);
    EXPECT_EQ(log.ErrorCount(), 0);
}
