#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace testsupport {

/// A folder of content files for one test (scenes/, templates/, resources/ as under assets/),
/// made empty or as a copy of another folder, and removed when the test is done.
class TempAssets {
  public:
    explicit TempAssets(const std::string& copyOf = {}) {
        // A name of its own from mkdtemp: test programs run side by side, and process ids do not
        // tell them apart everywhere (under node every program is process 42).
        std::string pattern = (std::filesystem::temp_directory_path() / "catchback-assets-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::filesystem::filesystem_error("mkdtemp",
                                                    std::error_code(errno, std::generic_category()));
        _dir = pattern;
        if (!copyOf.empty()) std::filesystem::copy(copyOf, _dir, std::filesystem::copy_options::recursive);
    }
    ~TempAssets() {
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    /// Writes (or replaces) a file given relative to the folder.
    void Write(const std::string& relative, const std::string& text) const {
        auto path = _dir / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    const std::filesystem::path& Path() const { return _dir; }
    std::string Dir() const { return _dir.string(); }

  private:
    std::filesystem::path _dir;
};

}  // namespace testsupport
