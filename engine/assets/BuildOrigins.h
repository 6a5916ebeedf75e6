#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class Component;

/// Where a build found what it made, for checks that must name a place in a file: the file and
/// JSON pointer of each component's entry and of each field value it stored. Only the asset
/// checker asks a build to keep them.
class BuildOrigins {
  public:
    /// "<file>: <JSON pointer>" of the value the build stored in the component's field, or, when
    /// it stored none there, of where the field would go in the component's entry (without a
    /// field: of the entry itself). "" for a component the build did not make.
    std::string Where(const Component& component, std::string_view field = {}) const;

    /// Records a component's entry.
    void AddComponent(const Component& component, const std::string& file, std::string pointer);
    /// Records the place of a value stored in a field of a component (the last one wins, as the
    /// value does).
    void AddField(const Component& component, std::string_view field, const std::string& file,
                  std::string pointer);

  private:
    using Place = std::pair<std::string, std::string>;  // file, pointer
    std::map<const Component*, Place> _components;
    std::map<std::pair<const Component*, std::string>, Place, std::less<>> _fields;
};

}  // namespace engine
