#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class BuildOrigins;
class Scene;
class SceneObject;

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

/// A program's own rule for what its files build, applied to each template once it is built and
/// to each root object of each scene: the faults as "<file>: <JSON path>: <what is wrong>", the
/// place taken from `origins` (BuildOrigins::Where), so a fault names the file and field to mend.
using ObjectRule =
    std::function<std::vector<std::string>(const SceneObject& root, const BuildOrigins& origins)>;

/// Loads every resource, template and scene under `dir` in a private engine, without running a
/// frame, and collects every fault: a file that cannot be read or does not load, a missing
/// scene list, what `sceneRule` finds in the scenes and what `objectRule` finds in what every
/// template and scene builds.
AssetReport CheckAssets(const std::string& dir, const SceneRule& sceneRule = {},
                        const ObjectRule& objectRule = {});

}  // namespace engine
