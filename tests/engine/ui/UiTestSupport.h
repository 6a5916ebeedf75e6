#pragma once

// A fresh engine with a screen of a given size and an overlay canvas scaled for the portrait
// reference resolution, shared by the UI tests.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/platform/Screen.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

/// Keeps the process-wide screen size for one test and puts the old one back.
class ScreenSize {
  public:
    ScreenSize(int w, int h) : _w(engine::Screen::Width()), _h(engine::Screen::Height()) {
        engine::Screen::SetSize(w, h);
    }
    ~ScreenSize() { engine::Screen::SetSize(_w, _h); }

  private:
    int _w, _h;
};

/// A root overlay canvas with a 1080 x 1920 scaler.
inline engine::Canvas& MakeCanvas(const std::string& name = "Canvas", float match = 0.0f) {
    engine::RectTransform& root = engine::RectTransform::Create(name);
    auto& scaler = root.GetSceneObject().AddComponent<engine::CanvasScaler>();
    scaler.SetMatchWidthOrHeight(match);
    return root.GetSceneObject().AddComponent<engine::Canvas>();
}

/// A child rect with anchors, pivot, position and size.
inline engine::RectTransform& MakeRect(engine::RectTransform& parent, const std::string& name,
                                       engine::Vec2 anchorMin, engine::Vec2 anchorMax, engine::Vec2 pivot,
                                       engine::Vec2 position, engine::Vec2 size) {
    engine::RectTransform& r = engine::RectTransform::Create(name, &parent);
    r.SetAnchors(anchorMin, anchorMax);
    r.SetPivot(pivot);
    r.SetAnchoredPosition(position);
    r.SetSizeDelta(size);
    return r;
}

/// A plain-colour panel.
inline engine::Image& MakePanel(engine::RectTransform& parent, const std::string& name, engine::Vec2 position,
                                engine::Vec2 size, engine::Rgba color = engine::Rgba::White()) {
    engine::RectTransform& r =
        MakeRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    auto& img = r.GetSceneObject().AddComponent<engine::Image>();
    img.SetColor(color);
    return img;
}

inline ::testing::AssertionResult Near(engine::Vec2 got, engine::Vec2 want, float tol = 0.01f) {
    if (std::fabs(got.x - want.x) <= tol && std::fabs(got.y - want.y) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << got.x << ", " << got.y << ") is not near (" << want.x << ", " << want.y << ")";
}

}  // namespace uitest
