/*
 * Answers tag and layer lookups by scanning two lists that the loader fills through the fields
 * declared in RegisterType. "Untagged" and "Default" resolve even when the lists lack them.
 */
#include "engine/assets/TagsAndLayers.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeRegistry.h"

namespace engine {

bool TagsAndLayers::HasTag(std::string_view tag) const {
    if (tag == "Untagged") return true;
    for (auto& t : _tags)
        if (t == tag) return true;
    return false;
}

int TagsAndLayers::LayerFromName(std::string_view name) const {
    for (auto& l : _layers)
        if (l.Name == name) return l.Number;
    // Reached only when no entry matched, so a listed "Default" with number 3 gives 3, and 0
    // applies only without one.
    return name == "Default" ? 0 : -1;
}

std::string_view TagsAndLayers::LayerName(int number) const {
    for (auto& l : _layers)
        if (l.Number == number) return l.Name;
    // The view points into the entry's own string, so it must not outlive a change to the list.
    return number == 0 ? std::string_view("Default") : std::string_view{};
}

const TagsAndLayers& TagsAndLayers::Fallback() {
    static const TagsAndLayers fallback = [] {
        TagsAndLayers t;
        t._tags = {"Untagged"};
        t._layers = {{"Default", 0}};
        return t;
    }();
    return fallback;
}

const TagsAndLayers& TagsAndLayers::Current() {
    return AssetDatabase::Current().GetTagsAndLayers();
}

void TagsAndLayers::RegisterType(TypeRegistry& registry) {
    registry.AddRecord<LayerInfo>("LayerInfo")
        .Field("Name", &LayerInfo::Name)
        .Field("Number", &LayerInfo::Number);
    registry.AddResource<TagsAndLayers>("TagsAndLayers")
        .Field("_tags", &TagsAndLayers::_tags)
        .Field("_layers", &TagsAndLayers::_layers);
}

}  // namespace engine
