#pragma once

#include <string>
#include <vector>

namespace engine {

/// What the asset checker found in a folder.
struct AssetReport {
    /// Each fault as "<file>: <JSON path>: <what is wrong>".
    std::vector<std::string> faults;
    /// Things that are legal but probably not meant (a scene file outside the scene list).
    std::vector<std::string> warnings;
    /// Number of files looked at.
    int filesChecked = 0;
};

/// Loads every resource, template and scene under `dir` in a private engine, without running a
/// frame, and collects every fault.
AssetReport CheckAssets(const std::string& dir);

}  // namespace engine
