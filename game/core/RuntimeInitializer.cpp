#include "game/core/RuntimeInitializer.h"

#include "engine/runtime/Application.h"
#include "engine/services/Haptics.h"
#include "game/data/Data.h"

namespace game {

void RuntimeInitializer::InitBeforeSceneLoad() {
    engine::Application::SetTargetFrameRate(60);
    engine::Application::SetVSyncCount(0);
    // The stored switch is asked before every pulse, so turning it off takes effect at once.
    engine::Haptics::SetGate([] { return Data::GetVibrationEnabled(); });
}

}  // namespace game
