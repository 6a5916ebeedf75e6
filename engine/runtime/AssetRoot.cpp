/*
 * Decides which folder assets are read from and turns names found in data into paths below it.
 * FileFor checks the name with IsSafeName, then joins it to the folder of the current engine's
 * AssetRoot, or to the default folder when no engine exists.
 */
#include "engine/runtime/AssetRoot.h"

#include <filesystem>

namespace engine {

AssetRoot::AssetRoot(Engine&) : _folder(DefaultFolder()) {}

std::string AssetRoot::CurrentFolder() {
    if (!Engine::HasCurrent()) return DefaultFolder();
    return Engine::Current().GetSystem<AssetRoot>().Folder();
}

std::string AssetRoot::DefaultFolder() {
    // Passing an error_code makes a failed lookup count as no folder here instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_directory("assets", ec)) return "assets";
    return std::string(CATCHBACK_SOURCE_DIR) + "/assets";
}

void AssetRoot::SetFolder(std::string folder) {
    _folder = std::move(folder);
    ++_generation;
}

bool AssetRoot::IsSafeName(std::string_view name) {
    if (name.empty() || name.size() > 200) return false;
    std::size_t start = 0;
    for (;;) {
        // For "ui/icon" the first pass takes "ui" and moves start to 3, the second takes "icon"
        // and returns true. "ui/" leaves an empty last part and is refused.
        const std::size_t slash = name.find('/', start);
        const std::string_view part =
            name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // Hidden files, "." and ".." all start with a dot.
        if (part.empty() || part.front() == '.') return false;
        for (char c : part) {
            const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '_' || c == ' ' || c == '.' || c == '(' || c == ')';
            if (!ok) return false;
        }
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

std::string AssetRoot::FileFor(std::string_view area, std::string_view name, std::string_view suffix) {
    if (!IsSafeName(name)) return {};
    std::string file = CurrentFolder();
    file += '/';
    file += area;
    file += '/';
    file += name;
    file += suffix;
    return file;
}

}  // namespace engine
