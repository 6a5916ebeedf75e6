#include "engine/assets/AssetChecker.h"

#include <algorithm>
#include <filesystem>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/BuildOrigins.h"
#include "engine/assets/SceneList.h"
#include "engine/assets/Template.h"
#include "engine/runtime/AssetRoot.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
/// Files under `folder` ending in `suffix`, as names relative to it without the suffix, sorted.
/// What ends in `suffix` but is no regular file (a folder, a broken link) goes to `notFiles`.
std::vector<std::string> Names(const fs::path& folder, const std::string& suffix, bool recursive,
                               std::vector<std::string>& notFiles) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return out;
    auto add = [&](const fs::directory_entry& e) {
        std::string rel = fs::relative(e.path(), folder).generic_string();
        if (rel.size() <= suffix.size() ||
            rel.compare(rel.size() - suffix.size(), suffix.size(), suffix) != 0)
            return;
        std::error_code fileEc;
        if (e.is_regular_file(fileEc))
            out.push_back(rel.substr(0, rel.size() - suffix.size()));
        else
            notFiles.push_back(e.path().generic_string());
    };
    if (recursive)
        for (auto& e : fs::recursive_directory_iterator(folder, ec))
            add(e);
    else
        for (auto& e : fs::directory_iterator(folder, ec))
            add(e);
    std::sort(out.begin(), out.end());
    std::sort(notFiles.begin(), notFiles.end());
    return out;
}
}  // namespace

AssetReport CheckAssets(const std::string& dir, const SceneRule& sceneRule, const ObjectRule& objectRule,
                        const std::string& overlay) {
    AssetReport report;
    Engine engine;
    AssetDatabase& db = engine.GetSystem<AssetDatabase>();
    db.SetRoot(dir);
    db.SetOverlay(overlay);
    db.SetFaultSink([&](const std::string& text) { report.faults.push_back(text); });
    // Missing resources are warnings in the game; here every name the data uses must exist, and
    // those surface as faults of the file that names them.
    int token = Log::AddListener([&](const std::string& text, const std::string&, LogLevel level) {
        if (level == LogLevel::Error || level == LogLevel::Exception) report.faults.push_back(text);
    });

    std::vector<fs::path> folders{fs::path(dir)};
    if (!overlay.empty()) folders.emplace_back(overlay);
    for (const fs::path& folder : folders)
        if (!fs::is_directory(folder)) report.faults.push_back(folder.string() + ": no such folder");

    std::vector<std::string> notFiles;
    // Every name of either folder, once.
    auto namesOf = [&](const char* area, const std::string& suffix, bool recursive) {
        std::vector<std::string> all;
        for (const fs::path& folder : folders) {
            auto names = Names(folder / area, suffix, recursive, notFiles);
            all.insert(all.end(), names.begin(), names.end());
        }
        std::sort(all.begin(), all.end());
        all.erase(std::unique(all.begin(), all.end()), all.end());
        return all;
    };
    const auto resources = namesOf("resources", ".json", true);
    const auto templates = namesOf("templates", ".template.json", true);
    const auto scenes = namesOf("scenes", ".scene.json", false);
    for (const std::string& path : notFiles)
        report.faults.push_back(path + ": is not a file");
    AssetRoot& assetRoot = engine.GetSystem<AssetRoot>();

    for (const std::string& name : resources) {
        ++report.filesChecked;
        if (!AssetRoot::IsSafeName(name)) {
            report.faults.push_back(assetRoot.Resolve("resources/" + name + ".json") +
                                    ": the name cannot be loaded");
            continue;
        }
        db.LoadResource(name);
    }
    for (const std::string& name : templates) {
        ++report.filesChecked;
        if (auto t = db.LoadTemplate(name))
            db.CheckTemplate(*t, [&](SceneObject& root, const BuildOrigins& origins) {
                if (!objectRule) return;
                for (std::string& fault : objectRule(root, origins))
                    report.faults.push_back(std::move(fault));
            });
    }
    // Without it the scene manager refuses every name.
    if (!std::dynamic_pointer_cast<const SceneList>(db.LoadResource("SceneList")))
        report.faults.push_back(assetRoot.Resolve("resources/SceneList.json") +
                                ": the scene list is missing or faulty; no scene can be loaded");
    const SceneList& list = db.GetSceneList();
    // An extension's scenes are numbered after the list's; a name it repeats would be ignored.
    if (auto main = std::dynamic_pointer_cast<const SceneList>(db.LoadResource(SceneList::RESOURCE)))
        if (std::binary_search(resources.begin(), resources.end(), std::string(SceneList::EXTENSION)))
            if (auto more = std::dynamic_pointer_cast<const SceneList>(db.LoadResource(SceneList::EXTENSION)))
                for (const std::string& name : more->Names())
                    if (main->BuildIndexOf(name) >= 0)
                        report.faults.push_back(
                            assetRoot.Resolve(std::string("resources/") + SceneList::EXTENSION + ".json") +
                            ": '" + name + "' is in the scene list already");
    for (const std::string& name : scenes) {
        ++report.filesChecked;
        const std::string file = assetRoot.Resolve("scenes/" + name + ".scene.json");
        if (list.BuildIndexOf(name) < 0)
            report.warnings.push_back(file + ": not in the scene list, so it can never load");
        Scene& scratch = engine.CreateScene(name);
        BuildOrigins origins;
        db.BuildScene(
            scratch, name, false,
            [&] {
                if (sceneRule)
                    for (const std::string& fault : sceneRule(name, scratch))
                        report.faults.push_back(file + ": " + fault);
                if (objectRule)
                    for (SceneObject* root : scratch.RootObjects())
                        for (std::string& fault : objectRule(*root, origins))
                            report.faults.push_back(std::move(fault));
            },
            &origins);
        engine.CloseScene(scratch);
    }
    for (const std::string& name : list.Names())
        if (!AssetRoot::IsSafeName(name))
            report.faults.push_back(assetRoot.Resolve("resources/SceneList.json") + ": '" + name +
                                    "' is not a valid scene name");
    Log::RemoveListener(token);
    return report;
}

}  // namespace engine
