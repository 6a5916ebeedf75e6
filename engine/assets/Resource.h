#pragma once

#include <string>

namespace engine {

/// Base of settings assets loaded by name (`Resources::Load<T>`): plain data that code reads and
/// never writes. Subclasses register their fields like components do.
class Resource {
  public:
    virtual ~Resource() = default;
    /// The resource name it was loaded under ("LevelDatabase", "SE/Catch").
    const std::string& ResourceName() const { return _resourceName; }

  private:
    friend class AssetDatabase;
    std::string _resourceName;
};

}  // namespace engine
