#pragma once

// Internal to engine/assets: names for the places a build visits in a document.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The JSON pointers of one build. Each place is kept as its parent plus its last part, so that
/// naming a place costs the same however deep it lies and a deep file costs memory in proportion
/// to its size; the text is spelt out only for a fault.
class JsonPaths {
  public:
    /// A place; ROOT is the document itself ("" as a pointer).
    using Id = std::uint32_t;
    static constexpr Id ROOT = 0;

    JsonPaths();

    /// The member `key` of `parent`.
    Id Member(Id parent, std::string_view key);
    /// The element `index` of `parent`.
    Id Element(Id parent, std::size_t index);
    /// The pointer's text ("/objects/0/name"; "" for ROOT), with "~" and "/" escaped in keys.
    std::string Text(Id id) const;

  private:
    struct Place {
        Id parent;
        std::string part;  // escaped, without its '/'
    };
    std::vector<Place> _places;
};

}  // namespace engine
