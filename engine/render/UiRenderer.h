#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/math/Mat4.h"
#include "engine/render/UiVertex.h"

namespace engine {

class Texture;
class AtlasTexture;

/// A run of quads that share one texture (null: the plain white texture).
struct UiDrawRun {
    const Texture* texture = nullptr;
    std::uint32_t firstQuad = 0;
    std::uint32_t quadCount = 0;
};

/// Draws a canvas's quads with the one UI shader: one draw call per run. It keeps the vertex
/// data on the GPU between frames, so a frame in which nothing changed uploads nothing. It
/// leaves the GL state as it found it. One per canvas.
class UiRenderer {
  public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// Draws into the current framebuffer. `vertices` hold four per quad; `version` tells
    /// whether they changed since the last call and [dirtyFrom, dirtyTo) which vertices did
    /// (everything is sent when the count changed). `toClip` maps canvas space to clip space.
    void Draw(std::span<const UiVertex> vertices, std::uint64_t version, std::size_t dirtyFrom,
              std::size_t dirtyTo, std::span<const UiDrawRun> runs, const Mat4& toClip);
    /// Draw calls made by the last Draw.
    int LastDrawCalls() const { return _lastDrawCalls; }
    /// Vertices uploaded by the last Draw (0 when nothing changed).
    std::size_t LastUploadedVertices() const { return _lastUploaded; }

  private:
    struct Gpu;
    void Prepare(std::uint64_t contextId);
    void Release();

    std::unique_ptr<Gpu> _gpu;
    std::uint64_t _uploadedVersion = 0;
    std::size_t _uploadedCount = 0;
    int _lastDrawCalls = 0;
    std::size_t _lastUploaded = 0;
};

}  // namespace engine
