#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Application.h"

namespace testsupport {

/// Points the data folder (and so the preference store) at a fresh temporary folder.
class TempDataFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "catchback-data-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
        engine::Application::SetPersistentDataPath(_dir.string());
    }
    void TearDown() override {
        engine::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    std::filesystem::path _dir;
};

}  // namespace testsupport
