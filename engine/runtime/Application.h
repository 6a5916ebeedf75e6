#pragma once

#include <string>

namespace engine {

/// Process-wide facts and settings: the build kind, frame pacing, the data folder, quitting.
class Application {
  public:
    /// True in development builds (logging on).
    static constexpr bool IsDevelopmentBuild() { return CATCHBACK_DEVELOPMENT_BUILD != 0; }
    /// Frames per second the window loop paces to; -1 means as fast as possible.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    /// Vertical-sync count: 0 off, 1 every refresh.
    static int VSyncCount();
    static void SetVSyncCount(int count);
    /// The folder for the preference store and other files the game writes.
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(std::string path);
    /// Asks the main loop to stop after this frame.
    static void Quit();
    static bool IsQuitRequested();
};

}  // namespace engine
