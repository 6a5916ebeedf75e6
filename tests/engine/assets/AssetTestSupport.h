#pragma once

#include <string>

#include "tests/support/TempAssets.h"

namespace assettest {

/// The fixture folder of authored test data.
inline std::string DataDir() {
    return std::string(CATCHBACK_SOURCE_DIR) + "/tests/engine/assets/data";
}

/// A private copy of the fixture folder that a test can change; removed afterwards.
class ScratchAssets : public testsupport::TempAssets {
  public:
    ScratchAssets() : TempAssets(DataDir()) {}
};

}  // namespace assettest
