#pragma once

namespace game {

/// The start-up hook: the program calls it once, before the first scene is loaded.
class RuntimeInitializer {
  public:
    /// Fixes the frame pacing: 60 frames per second, no vertical sync.
    static void InitBeforeSceneLoad();
};

}  // namespace game
