// catchback-assets check [DIR] [--overlay OVER]: loads every scene, template and resource under
// DIR (default "assets") without running the game, applies the game's own rules (settings,
// start-up scenes, level list, level scenes, enemies' lock-on targets, build flags), and prints
// each fault once. Exit status 1 when there is one. With --overlay the content checked is DIR
// with OVER laid over it, as the ad-capture build reads it (assets-admode), and the ad-capture
// flag must be on, not off.

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "GameContentCheck.h"
#include "engine/assets/AssetChecker.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scene.h"

int main(int argc, char** argv) {
    std::string command = argc > 1 ? argv[1] : "";
    std::string dir = "assets", overlay;
    bool usage = command != "check", dirGiven = false;
    for (int i = 2; i < argc && !usage; ++i) {
        const std::string a = argv[i];
        if (a == "--overlay" && i + 1 < argc && overlay.empty())
            overlay = argv[++i];
        else if (!a.empty() && a[0] != '-' && !dirGiven)
            dir = a, dirGiven = true;
        else
            usage = true;
    }
    if (usage) {
        std::fprintf(stderr, "usage: catchback-assets check [DIR] [--overlay DIR]\n");
        return 2;
    }
    // The faults are printed once below; the log would repeat them.
    engine::Log::SetEchoToStderr(false);
    const bool adCapture = !overlay.empty();
    auto objectRule = [adCapture](const engine::SceneObject& root, const engine::BuildOrigins& origins) {
        std::vector<std::string> faults = CheckEnemies(root, origins);
        for (std::string& fault : CheckBuildFlags(root, origins, adCapture))
            faults.push_back(std::move(fault));
        return faults;
    };
    engine::AssetReport report = engine::CheckAssets(dir, CheckLevelScene, objectRule, overlay);
    for (std::string& fault : CheckGameContent(dir, overlay))
        report.faults.push_back(std::move(fault));
    // A template's fault is found again in every scene that uses it: each place is told once.
    std::set<std::string> seen;
    std::erase_if(report.faults, [&](const std::string& f) { return !seen.insert(f).second; });
    for (auto& w : report.warnings)
        std::printf("warning: %s\n", w.c_str());
    for (auto& f : report.faults)
        std::printf("%s\n", f.c_str());
    std::printf("catchback-assets: %d files checked, %zu faults\n", report.filesChecked,
                report.faults.size());
    return report.faults.empty() ? 0 : 1;
}
