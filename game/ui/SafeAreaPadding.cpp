#include "game/ui/SafeAreaPadding.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace game {

void SafeAreaPadding::Update() {
    const engine::ScreenOrientation now = engine::Screen::Orientation();
    // The orientation rule alone would miss a safe area that changes in the same orientation (a
    // resized window, a bar that appears); comparing what was fitted costs nothing.
    if (now != engine::ScreenOrientation::Unknown && now == postOrientation &&
        engine::Screen::SafeArea() == _fittedArea && engine::Screen::Width() == _fittedWidth &&
        engine::Screen::Height() == _fittedHeight)
        return;
    postOrientation = now;
    Fit();
}

void SafeAreaPadding::Fit() {
    const engine::Screen::Area area = engine::Screen::SafeArea();
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    engine::RectTransform& rect = engine::RectTransform::Of(GetSceneObject());
    rect.SetSizeDelta({0.0f, 0.0f});
    rect.SetAnchorMax({(area.x + area.width) / w, (area.y + area.height) / h});
    rect.SetAnchorMin({area.x / w, area.y / h});
    _fittedArea = area;
    _fittedWidth = engine::Screen::Width();
    _fittedHeight = engine::Screen::Height();
}

void SafeAreaPadding::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<SafeAreaPadding>("SafeAreaPadding").Requires<engine::RectTransform>();
}

CATCHBACK_REGISTER_TYPE(SafeAreaPadding);

}  // namespace game
