#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/platform/GraphicsContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GlyphAtlas.h"

namespace engine {

UiSystem::UiSystem(Engine& engine) : _engine(engine) {}

UiSystem::~UiSystem() {
    // The engine destroys every object before its systems, so the canvases have taken their
    // passes back already; the render system may be gone by now and is not touched.
    for (Canvas* c : _canvases)
        c->_system = nullptr;
}

void UiSystem::Add(Canvas& canvas) {
    if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end())
        _canvases.push_back(&canvas);
}

void UiSystem::Remove(Canvas& canvas) {
    std::erase(_canvases, &canvas);
    std::erase(_ordered, &canvas);
    std::erase(_topFirst, &canvas);
    if (std::find(_registered.begin(), _registered.end(), &canvas) != _registered.end()) {
        if (RenderSystem* rs = _engine.FindSystem<RenderSystem>()) rs->RemoveOverlayPass(canvas);
        auto i = std::find(_registered.begin(), _registered.end(), &canvas) - _registered.begin();
        _registered.erase(_registered.begin() + i);
        _registeredOrders.erase(_registeredOrders.begin() + i);
    }
}

UiSystem::Key UiSystem::KeyOf(const Canvas& canvas, const Engine& engine) {
    Key k;
    k.sortOrder = canvas.SortOrder();
    // The path of sibling indices from the scene down to the canvas: hierarchy order.
    std::array<int, 32> up{};
    int n = 0;
    for (const Transform* t = &canvas.GetTransform(); t && n < 31; t = t->Parent())
        up[static_cast<std::size_t>(n++)] = t->GetSiblingIndex();
    int sceneIndex = 0;
    const Scene* scene = &canvas.GetSceneObject().GetScene();
    auto& scenes = engine.AllScenes();
    for (std::size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].get() == scene) sceneIndex = static_cast<int>(i);
    k.path[0] = sceneIndex;
    k.depth = 1;
    for (int i = n - 1; i >= 0 && k.depth < static_cast<int>(k.path.size()); --i)
        k.path[static_cast<std::size_t>(k.depth++)] = up[static_cast<std::size_t>(i)];
    return k;
}

bool UiSystem::Before(const Key& a, const Key& b) {
    if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
    int n = std::min(a.depth, b.depth);
    for (int i = 0; i < n; ++i)
        if (a.path[static_cast<std::size_t>(i)] != b.path[static_cast<std::size_t>(i)])
            return a.path[static_cast<std::size_t>(i)] < b.path[static_cast<std::size_t>(i)];
    return a.depth < b.depth;
}

void UiSystem::Sort() {
    _ordered.clear();
    _keys.clear();
    for (Canvas* c : _canvases)
        if (c->IsActiveAndEnabled() && c->IsRootCanvas()) {
            _ordered.push_back(c);
            _keys.push_back(KeyOf(*c, _engine));
        }
    // Insertion sort keeps ties stable and allocates nothing; there are only a few canvases.
    for (std::size_t i = 1; i < _ordered.size(); ++i)
        for (std::size_t j = i; j > 0 && Before(_keys[j], _keys[j - 1]); --j) {
            std::swap(_keys[j], _keys[j - 1]);
            std::swap(_ordered[j], _ordered[j - 1]);
        }
    _topFirst.assign(_ordered.rbegin(), _ordered.rend());
}

const std::vector<Canvas*>& UiSystem::CanvasesTopFirst() {
    Sort();
    return _topFirst;
}

void UiSystem::OnRender() {
    Sort();
    RenderSystem* rs = _engine.FindSystem<RenderSystem>();
    if (!rs) {
        if (_ordered.empty() || !GraphicsContext::IsAvailable()) return;
        rs = &_engine.GetSystem<RenderSystem>();
    }
    bool same = _registered.size() == _ordered.size();
    for (std::size_t i = 0; same && i < _ordered.size(); ++i)
        same = _registered[i] == _ordered[i] && _registeredOrders[i] == _ordered[i]->SortOrder();
    if (same) return;
    // The render system sorts its passes by order and keeps ties in the order they were added,
    // so adding them again bottom first gives hierarchy order among equal sort orders.
    for (Canvas* c : _registered)
        rs->RemoveOverlayPass(*c);
    _registered = _ordered;
    _registeredOrders.clear();
    for (Canvas* c : _ordered) {
        c->_registeredOrder = c->SortOrder();
        _registeredOrders.push_back(c->SortOrder());
        rs->AddOverlayPass(*c);
    }
}

GlyphAtlas& UiSystem::Atlas() {
    if (!_atlas) _atlas = std::make_unique<GlyphAtlas>();
    return *_atlas;
}

}  // namespace engine
