/*
 * Checks an asset folder by loading and building all it holds in a private engine and gathering
 * the complaints in one report. Faults reach the report by three ways: the database's fault sink,
 * a log listener for errors raised elsewhere, and the rules handed in by the caller. Resources are
 * loaded first, then templates, then scenes, and what is built is dropped before any hook runs.
 */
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
    // A missing folder gives an empty list and no fault, so a project without templates passes.
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return out;
    auto add = [&](const fs::directory_entry& e) {
        std::string rel = fs::relative(e.path(), folder).generic_string();
        // The name must be longer than the suffix: "ui/menu.json" gives "ui/menu", while a file
        // called just ".json" is skipped because its name would be empty.
        if (rel.size() <= suffix.size() ||
            rel.compare(rel.size() - suffix.size(), suffix.size(), suffix) != 0)
            return;
        // The error code form keeps a broken link from throwing; it then lands in notFiles.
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
    // Directory order is unspecified, so sorting keeps reports the same from run to run. The
    // caller passes one notFiles to several calls, and each call sorts all gathered so far.
    std::sort(out.begin(), out.end());
    std::sort(notFiles.begin(), notFiles.end());
    return out;
}
}  // namespace

AssetReport CheckAssets(const std::string& dir, const SceneRule& sceneRule, const ObjectRule& objectRule) {
    AssetReport report;
    Engine engine;
    AssetDatabase& db = engine.GetSystem<AssetDatabase>();
    db.SetRoot(dir);
    // With a sink set, the database no longer logs its faults, so the log listener below does not
    // count them a second time.
    db.SetFaultSink([&](const std::string& text) { report.faults.push_back(text); });
    // Missing resources are warnings in the game; here every name the data uses must exist, and
    // those surface as faults of the file that names them.
    int token = Log::AddListener([&](const std::string& text, const std::string&, LogLevel level) {
        if (level == LogLevel::Error || level == LogLevel::Exception) report.faults.push_back(text);
    });

    fs::path root(dir);
    // The check goes on after this: the name lists come back empty, and the missing scene list is
    // reported as well.
    if (!fs::is_directory(root)) report.faults.push_back(dir + ": no such folder");

    std::vector<std::string> notFiles;
    // Resources and templates are searched through subfolders, scenes only directly in their
    // folder.
    const auto resources = Names(root / "resources", ".json", true, notFiles);
    const auto templates = Names(root / "templates", ".template.json", true, notFiles);
    const auto scenes = Names(root / "scenes", ".scene.json", false, notFiles);
    for (const std::string& path : notFiles)
        report.faults.push_back(path + ": is not a file");

    for (const std::string& name : resources) {
        ++report.filesChecked;
        // Reported here with the file's path, since LoadResource would name only the resource.
        if (!AssetRoot::IsSafeName(name)) {
            report.faults.push_back(dir + "/resources/" + name + ".json: the name cannot be loaded");
            continue;
        }
        // The result is not needed, as a failure arrives through the sink. A resource already
        // loaded because another one refers to it comes from the cache, so its fault is not
        // repeated.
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
        report.faults.push_back(
            dir + "/resources/SceneList.json: the scene list is missing or faulty; no scene can be loaded");
    // Without a usable SceneList resource this is an empty list, not a failure.
    const SceneList& list = db.GetSceneList();
    for (const std::string& name : scenes) {
        ++report.filesChecked;
        const std::string file = dir + "/scenes/" + name + ".scene.json";
        if (list.BuildIndexOf(name) < 0)
            report.warnings.push_back(file + ": not in the scene list, so it can never load");
        Scene& scratch = engine.CreateScene(name);
        BuildOrigins origins;
        // The build runs with keep false, so the rules must look at the scene in the callback, the
        // only moment when it is filled. A faulty file never reaches the callback.
        db.BuildScene(
            scratch, name, false,
            [&] {
                // Scene rules give only a JSON path, so the file is put in front; object rules
                // already name the file, which may be a template the scene uses.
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
    // The opposite direction of the check above: names in the list that could not be loaded
    // whatever files exist.
    for (const std::string& name : list.Names())
        if (!AssetRoot::IsSafeName(name))
            report.faults.push_back(dir + "/resources/SceneList.json: '" + name +
                                    "' is not a valid scene name");
    // The listener writes into this function's report by reference, so it must be gone before the
    // function returns.
    Log::RemoveListener(token);
    return report;
}

}  // namespace engine
