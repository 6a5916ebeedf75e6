/*
 * Keeps a scene's roots in order, with each root remembering its slot so it can be found without a
 * search. Removal may leave blanks, and anything that exposes positions compacts first. Each
 * change to the list must keep the slots and the blank count in step.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"

namespace engine {

const std::vector<SceneObject*>& Scene::RootObjects() const {
    if (_blanks > 0) Compact();
    return _roots;
}

void Scene::AddRoot(SceneObject& object) {
    object._rootSlot = _roots.size();
    _roots.push_back(&object);
}

void Scene::RemoveRoot(SceneObject& object) {
    std::size_t slot = object._rootSlot;
    if (slot >= _roots.size() || _roots[slot] != &object) return;  // not one of ours
    if (slot + 1 == _roots.size()) {
        // The newest root (the loader parents every object right after making it): no blank.
        _roots.pop_back();
        // Keeps the last entry from being a blank: removing B from [A, blank, B] leaves [A] and no
        // blanks.
        while (!_roots.empty() && !_roots.back()) {
            _roots.pop_back();
            --_blanks;
        }
        return;
    }
    _roots[slot] = nullptr;
    ++_blanks;
    if (_blanks * 2 > _roots.size()) Compact();
}

int Scene::RootIndexOf(const SceneObject& object) const {
    if (_blanks > 0) Compact();
    std::size_t slot = object._rootSlot;
    // An object that is not a root here also gives 0, the same as the first root.
    if (slot >= _roots.size() || _roots[slot] != &object) return 0;
    return static_cast<int>(slot);
}

void Scene::MoveRoot(SceneObject& object, int index) {
    if (_blanks > 0) Compact();
    std::size_t from = object._rootSlot;
    if (from >= _roots.size() || _roots[from] != &object) return;
    std::size_t to = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(_roots.size()) - 1));
    // Moving 1 to 3 turns A B C D into A C D B; only slots between the two positions change.
    if (from < to)
        std::rotate(_roots.begin() + from, _roots.begin() + from + 1, _roots.begin() + to + 1);
    else
        std::rotate(_roots.begin() + to, _roots.begin() + from, _roots.begin() + from + 1);
    for (std::size_t i = std::min(from, to); i <= std::max(from, to); ++i)
        _roots[i]->_rootSlot = i;
}

void Scene::Compact() const {
    std::size_t kept = 0;
    // Writing in place works because the kept count never passes the entry being read.
    for (SceneObject* root : _roots)
        if (root) {
            root->_rootSlot = kept;
            _roots[kept++] = root;
        }
    _roots.resize(kept);
    _blanks = 0;
}

}  // namespace engine
