/*
 * Draws rendering figures as a text label over the game. Create builds a canvas that survives
 * scene loads, puts one label on it and gives the view pointers to that label and to the figures.
 * From then on Update polls the toggle key and, while the label is shown, gathers time until
 * Refresh rewrites the text. SetShown switches the label and the render system's frame finishing
 * together, so the two stay in step.
 */
#include "engine/ui/FrameStatsView.h"

#include <cstdio>

#include "engine/input/Input.h"
#include "engine/render/FrameStats.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

FrameStatsView& FrameStatsView::Create(const FrameStats& stats) {
    SceneObject& root = SceneObject::Create("FrameStats");
    DontDestroyOnLoad(root);
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.SetRenderMode(CanvasRenderMode::ScreenSpaceOverlay);
    canvas.SetSortOrder(30000);  // over every window
    RectTransform& label = RectTransform::Create("Figures", &RectTransform::Of(root));
    label.SetAnchors(AnchorPreset::BottomLeft);
    label.SetPivot({0, 0});
    label.SetAnchoredPosition({12, 12});
    label.SetSizeDelta({420, 90});
    Text& text = label.GetSceneObject().AddComponent<Text>();
    text.SetFontSize(20);
    text.SetAlignment(TextAnchor::LowerLeft);
    text.SetColor({1, 1, 1, 1});
    text.SetOutlineWidth(2);
    text.SetOutlineColor({0, 0, 0, 0.8f});
    text.SetRaycastTarget(false);
    text.SetHorizontalWrap(HorizontalWrap::Overflow);
    FrameStatsView& view = root.AddComponent<FrameStatsView>();
    view._stats = &stats;
    view._text = &text;
    // Only the label's object is switched off. The view sits on the root, which stays active, so
    // Update still runs and can hear the key.
    text.GetSceneObject().SetActive(false);
    return view;
}

bool FrameStatsView::IsShown() const {
    return _text && _text->GetSceneObject().ActiveSelf();
}

void FrameStatsView::SetShown(bool shown) {
    if (!_text || shown == IsShown()) return;
    RenderSystem& render = Engine::Current().GetSystem<RenderSystem>();
    // Reached only on a real change, so this reads the setting from before the view forced it on.
    // Hiding puts that value back, which also overwrites a change made while the view was shown.
    if (shown) _finishedBefore = render.FinishFrames();
    render.SetFinishFrames(shown || _finishedBefore);
    _text->GetSceneObject().SetActive(shown);
    _sinceRefresh = REFRESH_SECONDS;  // at once
}

void FrameStatsView::Update() {
    if (Input::GetKeyDown(TOGGLE_KEY)) SetShown(!IsShown());
    if (!IsShown()) return;
    _sinceRefresh += Time::UnscaledDeltaTime();
    if (_sinceRefresh < REFRESH_SECONDS) return;
    _sinceRefresh = 0.0f;
    Refresh();
}

void FrameStatsView::Refresh() {
    if (!_stats || !_text) return;
    const FrameStats::Sample s = _stats->Last();
    char line[160];
    // Triangles print in thousands with one decimal: 12340 becomes "12.3k".
    std::snprintf(line, sizeof line, "%d draws  %.1fk tris\nsim %.2f ms  render %.2f ms", s.drawCalls,
                  static_cast<double>(s.triangles) / 1000.0, s.simulationMs, s.renderMs);
    _text->SetText(line);
}

}  // namespace engine
