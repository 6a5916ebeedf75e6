// catchback-assets check [DIR]: loads every scene, template and resource under DIR (default
// "assets") without running the game, applies the game's own rules (settings, start-up scenes,
// level list, level scenes, enemies' lock-on targets), and prints each fault. Exit status 1
// when there is one.

#include <cstdio>
#include <string>

#include "GameContentCheck.h"
#include "engine/assets/AssetChecker.h"
#include "engine/runtime/Log.h"

int main(int argc, char** argv) {
    std::string command = argc > 1 ? argv[1] : "";
    if (command != "check" || argc > 3) {
        std::fprintf(stderr, "usage: catchback-assets check [DIR]\n");
        return 2;
    }
    std::string dir = argc > 2 ? argv[2] : "assets";
    // The faults are printed once below; the log would repeat them.
    engine::Log::SetEchoToStderr(false);
    engine::AssetReport report = engine::CheckAssets(dir, CheckLevelScene, CheckEnemies);
    for (std::string& fault : CheckGameContent(dir))
        report.faults.push_back(std::move(fault));
    for (auto& w : report.warnings)
        std::printf("warning: %s\n", w.c_str());
    for (auto& f : report.faults)
        std::printf("%s\n", f.c_str());
    std::printf("catchback-assets: %d files checked, %zu faults\n", report.filesChecked,
                report.faults.size());
    return report.faults.empty() ? 0 : 1;
}
