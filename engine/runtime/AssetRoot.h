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
    /// `name` ("assets") when the working folder has a folder of that name (a shipped game), else
    /// the source tree's (tests and tools run from anywhere in the build).
    static std::string DefaultFolder(std::string_view name = "assets");

    /// Whether a name from data can stand for a file under the folder: one or more '/'-separated
    /// parts, each non-empty, not starting with '.', made of ASCII letters, digits, space and
    /// "-_.()", 200 characters at most. Every name that becomes a content path passes this.
    static bool IsSafeName(std::string_view name);
    /// The current engine's file `<folder>/<area>/<name><suffix>` for a safe name (the overlay's
    /// when it has that file), else empty.
    static std::string FileFor(std::string_view area, std::string_view name, std::string_view suffix);

    /// The folder in use.
    const std::string& Folder() const { return _folder; }
    /// Changes the folder (the asset database does, and drops what it read from the old one).
    void SetFolder(std::string folder);
    /// Bumped by every SetFolder and SetOverlay, so that caches of files can notice a change.
    std::uint64_t Generation() const { return _generation; }

    /// A second folder laid over the first, or empty: a file it has is read in place of the
    /// folder's file of the same path, and what only it has is found too. A variant of the game
    /// (the ad-capture build) is the shipped content plus a small overlay.
    const std::string& Overlay() const { return _overlay; }
    /// Sets or (with "") removes the overlay; what was read before is dropped as for SetFolder.
    void SetOverlay(std::string folder);
    /// The file at `relative` ("scenes/Main.scene.json"): the overlay's when it has one, else the
    /// folder's (whether or not that exists). `relative` must come from safe names.
    std::string Resolve(std::string_view relative) const;

  private:
    std::string _folder;
    std::string _overlay;
    std::uint64_t _generation = 0;
};

}  // namespace engine
