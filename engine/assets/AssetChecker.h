#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

/// What the asset checker found in a folder.
struct AssetReport {
    /// Each fault as "<file>: <JSON path>: <what is wrong>".
    std::vector<std::string> faults;
    /// Things that are legal but probably not meant (a scene file outside the scene list).
    std::vector<std::string> warnings;
    /// Number of files looked at.
    int filesChecked = 0;
};

/// A program's own rule for its scenes, applied to each scene file once it is built: the faults
/// of the scene `name` as "<JSON path>: <what is wrong>" (the checker puts the file in front).
using SceneRule = std::function<std::vector<std::string>(std::string_view name, const Scene& scene)>;

/// Loads every resource, template and scene under `dir` in a private engine, without running a
/// frame, and collects every fault: a file that cannot be read or does not load, a missing
/// scene list, and what `sceneRule` finds in the scenes.
AssetReport CheckAssets(const std::string& dir, const SceneRule& sceneRule = {});

}  // namespace engine
