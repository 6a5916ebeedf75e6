#pragma once

// Internal to engine/assets: the engine batch one build runs in.

#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace engine {

/// Opens a batch and, unless committed, drops what the build made: the whole batch when it is
/// the outermost one, else just the objects this build made (a template instantiated from inside
/// another object's hook, say).
class BuildBatch {
  public:
    BuildBatch(Engine& engine, std::vector<Ref<SceneObject>>& created)
        : _engine(engine), _created(created), _outermost(!engine.InBatch()) {
        _engine.BeginBatch();
    }
    ~BuildBatch() {
        if (_open) Drop();
    }
    BuildBatch(const BuildBatch&) = delete;
    BuildBatch& operator=(const BuildBatch&) = delete;

    /// Keeps what was built; its hooks run when the outermost batch closes.
    void Commit() {
        _open = false;
        _engine.EndBatch();
    }
    /// Drops what was built without running any of its hooks.
    void Drop() {
        _open = false;
        if (_outermost) {
            _engine.AbortBatch();
            return;
        }
        for (auto& r : _created)
            if (SceneObject* o = r.Get()) _engine.DestroyImmediate(*o);
        _engine.EndBatch();
    }

  private:
    Engine& _engine;
    std::vector<Ref<SceneObject>>& _created;
    bool _outermost;
    bool _open = true;
};

}  // namespace engine
