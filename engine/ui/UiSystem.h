#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/runtime/Engine.h"

namespace engine {

class Canvas;
class GlyphAtlas;

/// The engine's UI bookkeeping: the enabled canvases, their order, the overlay passes they draw
/// in, and the atlas their glyphs and small sprites live in.
class UiSystem : public EngineSystem {
  public:
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;

    /// Before the render system: puts the root canvases' passes in draw order.
    void OnRender() override;
    int Order() const override { return 900; }

    /// The enabled root canvases from the topmost (drawn last) to the bottom one.
    const std::vector<Canvas*>& CanvasesTopFirst();
    /// The shared atlas of glyphs and sprites.
    GlyphAtlas& Atlas();

    /// Registration by the canvases.
    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);

  private:
    struct Key {
        int sortOrder = 0;
        std::array<int, 10> path{};
        int depth = 0;
    };
    static Key KeyOf(const Canvas& canvas, const Engine& engine);
    static bool Before(const Key& a, const Key& b);
    void Sort();

    Engine& _engine;
    std::vector<Canvas*> _canvases;
    std::vector<Canvas*> _ordered;  // bottom first
    std::vector<Canvas*> _topFirst;
    std::vector<Key> _keys;
    std::vector<Canvas*> _registered;  // passes as the render system has them, bottom first
    std::vector<int> _registeredOrders;
    std::unique_ptr<GlyphAtlas> _atlas;
};

}  // namespace engine
