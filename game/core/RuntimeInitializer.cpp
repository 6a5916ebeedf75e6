#include "game/core/RuntimeInitializer.h"

#include "engine/runtime/Application.h"

namespace game {

void RuntimeInitializer::InitBeforeSceneLoad() {
    engine::Application::SetTargetFrameRate(60);
    engine::Application::SetVSyncCount(0);
}

}  // namespace game
