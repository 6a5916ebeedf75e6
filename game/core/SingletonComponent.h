#pragma once

#include "engine/runtime/Engine.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace game {

/// Base of the components there is one of for the whole run (T is the derived class). The
/// first one created is the instance and survives scene loads; a later copy destroys its whole
/// scene object. Put each singleton on a scene object of its own.
template <class T>
class SingletonComponent : public engine::Behaviour {
  public:
    /// The remembered instance; when there is none, the first active component of class T in
    /// the loaded scenes, then the survivors' scene (remembered from then on), or nullptr. Never
    /// creates one.
    static T* Instance() {
        if (T* known = _instance.Get()) return known;
        _instance = FindLoaded();
        return _instance.Get();
    }

  protected:
    /// Derived classes call this first, then do their own set-up (also in a discarded copy).
    void Awake() override {
        if (Instance() != static_cast<T*>(this)) {
            engine::Destroy(GetSceneObject());
            return;
        }
        engine::DontDestroyOnLoad(GetSceneObject());
    }

    /// Derived classes call this when they override it.
    void OnDestroy() override {
        if (_instance.Get() == static_cast<T*>(this)) _instance.Reset();
    }

  private:
    static T* FindLoaded() {
        if (!engine::Engine::HasCurrent()) return nullptr;
        // Scenes still being built count: a singleton wakes while its scene file is loading.
        // The order is the engine's: loaded scenes first, the survivors' scene last.
        for (const auto& scene : engine::Engine::Current().AllScenes()) {
            for (engine::SceneObject* root : scene->RootObjects())
                for (T* candidate : root->GetComponentsInChildren<T>(false))
                    if (!candidate->GetSceneObject().IsDestroyPending()) return candidate;
        }
        return nullptr;
    }

    static inline engine::Ref<T> _instance;
};

}  // namespace game
