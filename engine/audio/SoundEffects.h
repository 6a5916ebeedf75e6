#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Plays named sound resources ("SE/Soccer Ball Catch 09" is resources/SE/Soccer Ball Catch
/// 09.wav in the engine's asset folder, see AssetRoot) once at full volume. Until OpenDevice succeeds the
/// device is silent: every call is recorded for the current engine instead, which is what headless runs and
/// tests use.
class SoundEffects {
  public:
    /// Plays the sound once. A name that is not a safe content name (AssetRoot::IsSafeName) or
    /// that has no file is refused with an error.
    static void Play(std::string_view name);
    /// Names played on the silent device by the current engine, oldest first.
    static const std::vector<std::string>& PlayedNames();
    static void ClearPlayedNames();

    /// Opens the real audio device through SDL_mixer; false (and silent) when there is none.
    static bool OpenDevice();
    /// Closes it and frees the loaded sounds; later calls are recorded again.
    static void CloseDevice();
    /// Whether calls are recorded rather than heard.
    static bool IsSilent();

    /// The file a resource name stands for in the current engine's asset folder; empty for a
    /// name that is not safe.
    static std::string PathFor(std::string_view name);
};

}  // namespace engine
