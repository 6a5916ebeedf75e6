#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/runtime/Engine.h"

namespace engine {

/// The asset folder of one engine (scenes/, templates/, resources/): the one place every file the
/// game reads comes from. The asset database sets it; modules that read files without the
/// database (sounds, images) resolve their names through it too. It lives in the core so that
/// those modules need nothing but the core to reach it.
class AssetRoot : public EngineSystem {
  public:
    /// Made by the engine on first use; starts at DefaultFolder().
    explicit AssetRoot(Engine& engine);

    /// The current engine's folder, or DefaultFolder() when there is no engine.
    static std::string CurrentFolder();
    /// "assets" when the working folder has one (a shipped game), else the source tree's
    /// assets/ (tests and tools run from anywhere in the build).
    static std::string DefaultFolder();

    /// Whether a name from data can stand for a file under the folder: one or more '/'-separated
    /// parts, each non-empty, not starting with '.', made of ASCII letters, digits, space and
    /// "-_.()", 200 characters at most. Every name that becomes a content path passes this.
    static bool IsSafeName(std::string_view name);
    /// The current engine's file `<folder>/<area>/<name><suffix>` for a safe name, else empty.
    static std::string FileFor(std::string_view area, std::string_view name, std::string_view suffix);

    /// The folder in use.
    const std::string& Folder() const { return _folder; }
    /// Changes the folder (the asset database does, and drops what it read from the old one).
    void SetFolder(std::string folder);
    /// Bumped by every SetFolder, so that caches of files can notice a change.
    std::uint64_t Generation() const { return _generation; }

  private:
    std::string _folder;
    std::uint64_t _generation = 0;
};

}  // namespace engine
