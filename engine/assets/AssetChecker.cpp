#include "engine/assets/AssetChecker.h"

#include <algorithm>
#include <filesystem>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneList.h"
#include "engine/assets/Template.h"
#include "engine/runtime/AssetRoot.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
/// Files under `folder` ending in `suffix`, as names relative to it without the suffix, sorted.
std::vector<std::string> Names(const fs::path& folder, const std::string& suffix, bool recursive) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return out;
    auto add = [&](const fs::directory_entry& e) {
        if (!e.is_regular_file()) return;
        std::string rel = fs::relative(e.path(), folder).generic_string();
        if (rel.size() > suffix.size() && rel.compare(rel.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(rel.substr(0, rel.size() - suffix.size()));
    };
    if (recursive)
        for (auto& e : fs::recursive_directory_iterator(folder, ec))
            add(e);
    else
        for (auto& e : fs::directory_iterator(folder, ec))
            add(e);
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

AssetReport CheckAssets(const std::string& dir) {
    AssetReport report;
    Engine engine;
    AssetDatabase& db = engine.GetSystem<AssetDatabase>();
    db.SetRoot(dir);
    db.SetFaultSink([&](const std::string& text) { report.faults.push_back(text); });
    // Missing resources are warnings in the game; here every name the data uses must exist, and
    // those surface as faults of the file that names them.
    int token = Log::AddListener([&](const std::string& text, const std::string&, LogLevel level) {
        if (level == LogLevel::Error || level == LogLevel::Exception) report.faults.push_back(text);
    });

    fs::path root(dir);
    if (!fs::is_directory(root)) report.faults.push_back(dir + ": no such folder");

    for (const std::string& name : Names(root / "resources", ".json", true)) {
        ++report.filesChecked;
        if (!AssetRoot::IsSafeName(name)) {
            report.faults.push_back(dir + "/resources/" + name + ".json: the name cannot be loaded");
            continue;
        }
        db.LoadResource(name);
    }
    for (const std::string& name : Names(root / "templates", ".template.json", false)) {
        ++report.filesChecked;
        if (auto t = db.LoadTemplate(name)) db.BuildTemplate(*t, nullptr, nullptr, nullptr, false);
    }
    const SceneList& list = db.GetSceneList();
    for (const std::string& name : Names(root / "scenes", ".scene.json", false)) {
        ++report.filesChecked;
        if (list.BuildIndexOf(name) < 0)
            report.warnings.push_back(dir + "/scenes/" + name +
                                      ".scene.json: not in the scene list, so it can never load");
        Scene& scratch = engine.CreateScene(name);
        db.BuildScene(scratch, name, false);
        engine.CloseScene(scratch);
    }
    for (const std::string& name : list.Names())
        if (!AssetRoot::IsSafeName(name))
            report.faults.push_back(dir + "/resources/SceneList.json: '" + name +
                                    "' is not a valid scene name");
    Log::RemoveListener(token);
    return report;
}

}  // namespace engine
