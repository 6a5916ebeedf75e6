#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AsyncOperation.h"
#include "engine/runtime/Engine.h"

namespace engine {

class Scene;

/// The scene manager's loads and unloads for one engine: single loads (at once outside a frame,
/// at the frame's end inside one), and the requests that finish on a later frame (asynchronous
/// loads and unloads).
class SceneLoadQueue : public EngineSystem {
  public:
    /// Made by the engine on first use (the asset database makes it along with itself).
    explicit SceneLoadQueue(Engine& engine) : _engine(engine) {}

    /// Lists a scene as loading and builds it on a later frame (the scene manager's async load).
    AsyncOperation RequestLoad(std::string name, int buildIndex, bool additive);
    /// Closes a scene on a later frame.
    AsyncOperation RequestUnload(Scene& scene);
    /// Single load: builds `name` into a fresh scene (or `into`), then closes all others.
    /// Nullptr on failure.
    Scene* LoadSingle(std::string_view name, int buildIndex, Scene* into = nullptr);

    /// Single load asked for during a frame: lists the scene at once (not loaded yet) and builds
    /// it at the frame's end, so the rest of the frame runs in the world it began in. Nullptr,
    /// with a warning, when another single load is already due at this frame's end.
    Scene* RequestSingleAtFrameEnd(std::string name, int buildIndex);

    /// Called with the scene's name and the reason whenever a single load is refused or fails
    /// (nothing replaces the world then); a headless run stops on it.
    void SetSingleLoadFailureHandler(std::function<void(const std::string&, const std::string&)> handler) {
        _singleLoadFailed = std::move(handler);
    }
    /// Reports a single load that is refused or failed to the handler.
    void ReportSingleLoadFailure(const std::string& name, const std::string& reason);

    /// Finishes the requests of earlier frames (after Update, before routines resume, so a
    /// routine polling a load sees it complete in the same frame).
    void OnAfterUpdate() override;
    /// Carries out the single load asked for during the frame; a faulty file leaves the world
    /// as it was and its scene unlisted.
    void OnEndOfFrame() override;
    /// Runs before the other systems of a step.
    int Order() const override { return -1000; }

  private:
    struct Pending {
        bool load = true;
        bool additive = false;
        std::string name;
        std::uint64_t sceneHandle = 0;
        std::uint64_t frame = 0;
        std::shared_ptr<AsyncOperation::State> state;
    };
    struct FrameEndLoad {
        std::string name;
        std::uint64_t sceneHandle = 0;
    };
    Scene* FindSceneByHandle(std::uint64_t handle) const;
    bool Finish(const Pending& pending);
    void CloseAllExcept(Scene& keep);

    Engine& _engine;
    std::vector<Pending> _pending;
    std::optional<FrameEndLoad> _frameEndLoad;
    std::function<void(const std::string&, const std::string&)> _singleLoadFailed;
};

}  // namespace engine
