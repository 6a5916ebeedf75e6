#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/assets/AsyncOperation.h"

namespace engine {

class Scene;
class SceneObject;
class SceneList;

/// Loads and unloads the scenes of the scene list by name (`assets/scenes/<Name>.scene.json`)
/// and answers which scenes are loaded. Acts on the current engine.
class SceneManager {
  public:
    /// Loads a scene. Single mode (additive false) destroys every scene except the survivors'
    /// and makes the new one active; additive mode adds it beside the others, at once.
    /// A single load outside a frame (the first scene, a test) happens at once: its components
    /// get Awake/OnEnable before the call returns. One asked for during a frame (a button, a
    /// fade) happens at that frame's end, so the caller and the rest of the frame keep the world
    /// they began with: the call returns the new scene, listed but not loaded yet, and a second
    /// single load asked for in the same frame is refused with a warning (nullptr).
    /// A name outside the scene list is refused with an error (nullptr); a faulty file is
    /// reported and leaves the loaded scenes as they were (nullptr at once, or at the frame's end
    /// no scene for it).
    static Scene* LoadScene(std::string_view name, bool additive = false);
    /// Calls `handler(scene, reason)` whenever a single load is refused or fails on the current
    /// engine (the scene fade's included); the world stays as it was then.
    static void SetSingleLoadFailureHandler(
        std::function<void(const std::string&, const std::string&)> handler);
    /// Whether a scene can be asked for by name (it is in the scene list and a plain file name);
    /// false with the reason logged as an error and, for a single load, told to the failure
    /// handler.
    static bool Admits(std::string_view name, bool single);
    /// Starts loading a scene; it appears in the scene list at once with IsLoaded() false and is
    /// built on a later frame (every component gets Awake/OnEnable, then IsLoaded() turns true;
    /// Start comes on the frame after). A faulty file leaves that scene empty and never loaded
    /// until the next single load removes it.
    static AsyncOperation LoadSceneAsync(std::string_view name, bool additive = false);
    /// Destroys a scene and its objects on a later frame. Refused for the last loaded scene.
    static AsyncOperation UnloadSceneAsync(Scene& scene);

    /// Number of loaded scenes (the survivors' scene not counted).
    static int SceneCount();
    /// The loaded scene at a position in load order, or nullptr.
    static Scene* GetSceneAt(int index);
    /// A loaded scene by name, or nullptr.
    static Scene* GetSceneByName(std::string_view name);
    /// The scene new objects go into.
    static Scene& GetActiveScene();
    /// Makes a loaded scene the active one; false for the survivors' scene.
    static bool SetActiveScene(Scene& scene);
    /// Moves a root object (with its hierarchy) into another scene.
    static void MoveObjectToScene(SceneObject& object, Scene& scene);
    /// Keeps an object's whole hierarchy alive through single loads.
    static void DontDestroyOnLoad(SceneObject& object);
    /// The scene list (empty when the resource is missing).
    static const SceneList& List();
};

}  // namespace engine
