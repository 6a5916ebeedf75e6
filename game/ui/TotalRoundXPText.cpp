/*
 * Keeps a running score and animates a label towards it. Add raises the total at once, then
 * replaces two tweens on separate targets: a scale pulse on the label's transform and a count on
 * its text.
 */
#include "game/ui/TotalRoundXPText.h"

#include <charconv>
#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/core/InGameEvents.h"

namespace game {

namespace {
// The number a label shows (0 when it shows none).
int Shown(const engine::Text& text) {
    const std::string& s = text.GetText();
    int value = 0;
    // Leaves the value untouched when the text does not start with a number, hence the initial 0.
    std::from_chars(s.data(), s.data() + s.size(), value);
    return value;
}
}  // namespace

void TotalRoundXPText::Awake() {
    InGameEvents::Subscribe(this);
    if (engine::Text* text = _text.Get()) text->SetText(std::to_string(_currentScore));
}

void TotalRoundXPText::OnDestroy() {
    InGameEvents::Dispose(this);
}

void TotalRoundXPText::Add(int value) {
    _currentScore += value;
    engine::Text* text = _text.Get();
    if (!text) return;
    engine::Transform& t = text->GetTransform();
    // Rewound before the kill so the scale returns to its resting size; a pulse cut off at 1.2
    // would otherwise make 1.2 the start of the next one.
    engine::Tweens::Rewind(t);
    engine::Tweens::Kill(t);
    engine::Tweens::ScaleLocal(t, PULSE_SCALE, PULSE_SECONDS)
        .SetEase(engine::Ease::OutCubic)
        .SetLoops(2, engine::LoopType::Yoyo);
    // Counting on from whatever the label shows when the new count starts.
    engine::Tweens::Kill(*text);
    // If the label shows 14 on its way from 10 to 20 and 5 more arrive, it counts from 14 to 25.
    engine::Tweens::To(
        *text, [text] { return Shown(*text); }, [text](int v) { text->SetText(std::to_string(v)); },
        _currentScore, COUNT_SECONDS);
}

void TotalRoundXPText::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<TotalRoundXPText>("TotalRoundXPText").Field("_text", &TotalRoundXPText::_text);
}

CATCHBACK_REGISTER_TYPE(TotalRoundXPText);

}  // namespace game
