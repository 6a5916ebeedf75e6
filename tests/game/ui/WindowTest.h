#pragma once

// A fixture of the window tests: the shipped content (a copy, so a test may author its own
// settings), a fresh save, and one run of the game on them that Fresh() starts again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/game/ui/WindowStates.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempAssets.h"
#include "tests/support/TempDataFolder.h"

namespace windowtest {

class WindowTest : public testsupport::TempDataFolder {
  protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        Fresh();
    }
    void TearDown() override {
        states.reset();
        engine.reset();
        TempDataFolder::TearDown();
    }
    /// A new run of the game on the same save (settings are read once per run).
    void Fresh() {
        states.reset();
        engine.reset();
        engine = std::make_unique<engine::Engine>();
        engine->GetSystem<engine::AssetDatabase>().SetRoot(assets.Dir());
        states = std::make_unique<WindowStates>(*engine);
    }
    WindowStates& W() { return *states; }
    std::string Label(const std::string& path) {
        return W().WindowObject(path).GetComponent<engine::Text>()->GetText();
    }
    float Fill(const std::string& path) {
        return W().WindowObject(path).GetComponent<engine::Image>()->FillAmount();
    }
    bool Active(const std::string& path) { return W().WindowObject(path).ActiveSelf(); }

    testsupport::TempAssets assets{std::string(CATCHBACK_SOURCE_DIR) + "/assets"};
    testsupport::LogCapture log;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<WindowStates> states;
};

}  // namespace windowtest
