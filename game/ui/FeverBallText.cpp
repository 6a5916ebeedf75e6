/*
 * Shows the fever ball banner with two sequences on the same text: one for its scale and alpha,
 * one looping its colours. The thrown-ball event leads to Show, which clears both sequences and
 * builds them anew, so a second throw restarts the banner. The first sequence is the master: its
 * callback ends the colour loop, which would not end by itself.
 */
#include "game/ui/FeverBallText.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/InGameEvents.h"

namespace game {

namespace {
constexpr float FADE_SECONDS = 0.2f;
constexpr float POP_SECONDS = 0.5f;
constexpr float COLOR_SECONDS = 0.15f;
}  // namespace

void FeverBallText::Awake() {
    InGameEvents::Subscribe(this);
    // Hidden through its alpha and not by deactivation, so the object stays active to animate when
    // the event comes.
    if (engine::Text* text = _feverBallText.Get()) text->SetAlpha(0.0f);
}

void FeverBallText::OnDestroy() {
    InGameEvents::Dispose(this);
}

void FeverBallText::OnTriggerEvent(GameEventType eventType) {
    if (eventType == GameEventType::EnemyWillThrowFeverBall) Show();
}

void FeverBallText::Show() {
    engine::Text* text = _feverBallText.Get();
    if (!text) return;
    // The banner goes back to its start and the old colour cycle stops; the old sequences are
    // removed, not left paused.
    _transformSeq.Rewind();
    _transformSeq.Kill();
    _colorSeq.Rewind();
    _colorSeq.Kill();

    engine::Transform& t = text->GetTransform();
    // The fade-in and the pop start together and take the longer time, 0.5 s; the hold runs to 2.5
    // s and the fade-out to 2.7 s, which is SHOW_SECONDS. Change that constant along with these
    // durations.
    _transformSeq = engine::Tweens::Sequence(t);
    _transformSeq.OnStart([this, &t] {
        // The pop grows from zero; OutBack carries it a little past full size before it settles at
        // 1.
        t.SetLocalScale(engine::Vec3::Zero());
        if (engine::ParticleEffect* effect = _appearEffect.Get()) effect->Play();
    });
    _transformSeq.Append(engine::UiTweens::Fade(*text, 1.0f, FADE_SECONDS).SetEase(engine::Ease::Linear));
    _transformSeq.Join(engine::Tweens::ScaleLocal(t, 1.0f, POP_SECONDS).SetEase(engine::Ease::OutBack));
    _transformSeq.AppendInterval(HOLD_SECONDS);
    // Runs when the hold ends, so the colours and particles stop before the fade-out begins.
    _transformSeq.AppendCallback([this] {
        _colorSeq.Rewind();
        _colorSeq.Kill();
        if (engine::ParticleEffect* effect = _appearEffect.Get()) effect->Stop();
    });
    _transformSeq.Append(engine::UiTweens::Fade(*text, 0.0f, FADE_SECONDS).SetEase(engine::Ease::Linear));

    // With no colours set, the banner still plays in the text's own colour.
    if (_animatedColors.empty()) return;
    _colorSeq = engine::Tweens::Sequence(*text);
    for (const engine::Rgba& color : _animatedColors) {
        // The colour cycles under the banner's own fade: only red, green and blue change.
        _colorSeq.Append(engine::Tweens::To(
                             *text, [text] { return text->Color(); },
                             [text](engine::Rgba c) { text->SetColor(c.WithAlpha(text->Color().a)); }, color,
                             COLOR_SECONDS)
                             .SetEase(engine::Ease::Linear));
    }
    // One loop takes 0.15 s per colour, so four colours repeat every 0.6 s.
    _colorSeq.SetLoops(-1, engine::LoopType::Restart);
}

void FeverBallText::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<FeverBallText>("FeverBallText")
        .Field("_animatedColors", &FeverBallText::_animatedColors)
        .Field("_feverBallText", &FeverBallText::_feverBallText)
        .Field("_canvasGroup", &FeverBallText::_canvasGroup)
        .Field("_appearEffect", &FeverBallText::_appearEffect);
}

CATCHBACK_REGISTER_TYPE(FeverBallText);

}  // namespace game
