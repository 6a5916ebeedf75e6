/*
 * Plays a one-shot pop-up: the text grows from nothing while rising, waits, fades out, and its
 * object is switched off. The position has to be set before Start runs, because the end of the
 * rise is worked out from where the text is then.
 */
#include "game/ui/AdditionalRoundXPText.h"

#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

namespace game {

namespace {
constexpr float POP_SECONDS = 0.4f;
constexpr float RISE = 100.0f;
constexpr float RISE_SECONDS = 0.7f;
constexpr float HOLD_SECONDS = 0.5f;
constexpr float FADE_SECONDS = 0.3f;
}  // namespace

void AdditionalRoundXPText::Awake() {
    // The pop in Start grows from this zero scale to 1.
    GetTransform().SetLocalScale(engine::Vec3::Zero());
}

void AdditionalRoundXPText::SetScore(int value) {
    if (engine::Text* text = _text.Get()) text->SetText("+" + std::to_string(value));
}

void AdditionalRoundXPText::SetAnchoredPos(const engine::Vec3& pos) {
    if (engine::RectTransform* rect = _rectTransform.Get()) rect->SetAnchoredPosition3D(pos);
}

void AdditionalRoundXPText::Start() {
    engine::Transform& t = GetTransform();
    engine::Sequence float_ = engine::Tweens::Sequence(t);
    float_.Append(engine::Tweens::ScaleLocal(t, 1.0f, POP_SECONDS).SetEase(engine::Ease::OutCubic));
    // Joined to the pop, so both begin together.
    if (engine::RectTransform* rect = _rectTransform.Get())
        float_.Join(engine::UiTweens::AnchorPosY(*rect, rect->AnchoredPosition().y + RISE, RISE_SECONDS)
                        .SetEase(engine::Ease::OutCubic));
    // Starts when the longer of the two ends, at 0.7 s with the rise; the fade then runs from 1.2
    // s to 1.5 s.
    float_.AppendInterval(HOLD_SECONDS);
    if (engine::Text* text = _text.Get())
        float_.Append(engine::UiTweens::Fade(*text, 0.0f, FADE_SECONDS).SetEase(engine::Ease::Linear));
    // Comes last, so the object isn't switched off before the fade is over.
    float_.AppendCallback([this] { GetSceneObject().SetActive(false); });
}

void AdditionalRoundXPText::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<AdditionalRoundXPText>("AdditionalRoundXPText")
        .Field("_text", &AdditionalRoundXPText::_text)
        .Field("_rectTransform", &AdditionalRoundXPText::_rectTransform);
}

CATCHBACK_REGISTER_TYPE(AdditionalRoundXPText);

}  // namespace game
