/*
 * Stores each visited place as a parent index plus an escaped key or element number, and joins the
 * parts into a pointer on request.
 */
#include "engine/assets/JsonPaths.h"

namespace engine {

JsonPaths::JsonPaths() {
    // Takes index 0 for ROOT, where the walk in Text stops.
    _places.push_back({ROOT, {}});
}

JsonPaths::Id JsonPaths::Member(Id parent, std::string_view key) {
    std::string part;
    part.reserve(key.size());
    for (char c : key) {
        if (c == '~')
            part += "~0";
        else if (c == '/')
            part += "~1";
        else
            part += c;
    }
    _places.push_back({parent, std::move(part)});
    return static_cast<Id>(_places.size() - 1);
}

JsonPaths::Id JsonPaths::Element(Id parent, std::size_t index) {
    _places.push_back({parent, std::to_string(index)});
    return static_cast<Id>(_places.size() - 1);
}

std::string JsonPaths::Text(Id id) const {
    std::vector<Id> chain;
    // Collects from the leaf upwards, so the parts of "/objects/0/name" arrive as "name", "0",
    // "objects" and are written in reverse.
    for (Id at = id; at != ROOT; at = _places[at].parent)
        chain.push_back(at);
    std::string text;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        text += '/';
        text += _places[*it].part;
    }
    return text;
}

}  // namespace engine
