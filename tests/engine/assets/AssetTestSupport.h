#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace assettest {

/// The fixture folder of authored test data.
inline std::string DataDir() {
    return std::string(CATCHBACK_SOURCE_DIR) + "/tests/engine/assets/data";
}

/// A private copy of the fixture folder that a test can change; removed afterwards.
class ScratchAssets {
  public:
    ScratchAssets() {
        static int counter = 0;
        _dir = std::filesystem::temp_directory_path() /
               ("catchback-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(_dir);
        std::filesystem::copy(DataDir(), _dir, std::filesystem::copy_options::recursive);
    }
    ~ScratchAssets() {
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;

    /// Writes (or replaces) a file given relative to the folder.
    void Write(const std::string& relative, const std::string& text) const {
        auto path = _dir / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string Dir() const { return _dir.string(); }

  private:
    std::filesystem::path _dir;
};

}  // namespace assettest
