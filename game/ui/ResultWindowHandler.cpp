/*
 * Settles the outcome of a won level and then plays it back. Awake works out the gift progress
 * before and after the level; WindowWillAppear chooses the skin and stores progress and unlocks
 * before the meter moves. WindowDidAppear animates the meter, then starts the rank bar, whose end
 * calls OnCalculatedXP to bring up the next-level button. Storage, animation and the button's
 * choice of destination all read the two progress values, so these must not change after Awake.
 */
#include "game/ui/ResultWindowHandler.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/InGameEvents.h"
#include "game/core/TagName.h"
#include "game/data/Data.h"
#include "game/data/GameSetting.h"
#include "game/data/LevelNumber.h"
#include "game/data/SkinSetting.h"
#include "game/level/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/ui/PlayingWindowHandler.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiParticleBurst.h"
#include "game/ui/XPProgressView.h"

namespace game {

namespace {

// Null when there is no GameSetting instance, so a caller has to test the result or have passed
// IsSkinIndex first.
const SkinSetting* Skins() {
    GameSetting* settings = GameSetting::Instance();
    return settings ? &settings->Skin() : nullptr;
}

// Valid indices run from 0 to size - 1. True also proves that the catalogue exists, which
// WindowWillAppear relies on when it reads the chosen skin's picture.
bool IsSkinIndex(int index) {
    const SkinSetting* skins = Skins();
    return skins && index >= 0 && index < static_cast<int>(skins->Skins().size());
}

// The header is the label's parent, so scaling it takes along everything else placed under it.
engine::Transform* HeaderOf(const engine::Ref<engine::Text>& label) {
    engine::Text* text = label.Get();
    return text ? text->GetTransform().Parent() : nullptr;
}

}  // namespace

void ResultWindowHandler::Awake() {
    InGameEvents::Subscribe(this);
    // Scale zero keeps the headline out of sight until AppearAnimation pops it up to 1.
    if (engine::Transform* header = HeaderOf(_clearLevelText)) header->SetLocalScale(engine::Vec3::Zero());
    if (engine::Button* next = _nextLevelButton.Get()) next->GetSceneObject().SetActive(false);
    _uiManager = GetComponentInParent<UIManager>(true);
    if (engine::SceneObject* playing = engine::SceneObject::FindWithTag(TagName::PLAYING_WINDOW))
        _playingWindow = playing->GetComponent<PlayingWindowHandler>();

    const int stored = Data::GetCurrentSkinGiftProgress();
    // Between plays the meter is below 100; a value outside 0 to 99 was not written by the game.
    _fromSkinProgressValue = std::clamp(stored, 0, 99);
    if (_fromSkinProgressValue != stored)
        engine::Log::Error("ResultWindowHandler: the stored gift progress " + std::to_string(stored) +
                           " is outside 0..99; it is read as " + std::to_string(_fromSkinProgressValue));
    const long long increase = Skins() ? Skins()->IncreaseProgressAmountWhenLevelClear() : 0;
    // The sum is formed as long long, so a very large step cannot overflow an int before the
    // clamp. From 80 with a step of 30 it is 110, which becomes 100; the 10 left over is not
    // carried into the next cycle.
    _toSkinProgressValue = static_cast<int>(std::clamp<long long>(_fromSkinProgressValue + increase, 0, 100));
    ShowProgress(_fromSkinProgressValue);
}

void ResultWindowHandler::OnDestroy() {
    InGameEvents::Dispose(this);
}

void ResultWindowHandler::OnTriggerEvent(GameEventType eventType) {
    if (eventType != GameEventType::LevelLoaded) return;
    if (engine::Text* label = _clearLevelText.Get())
        label->SetText(LevelManager::IsBonusLevel()
                           ? std::string("BONUS LEVEL")
                           : "LEVEL" + std::to_string(LevelNumber::ForClearCount(Data::GetClearCount())));
}

// The progress value alone cannot decide this: with every skin given away it may still come out as
// 100, while _existsUnlockableSkin stays false.
bool ResultWindowHandler::IsSkinUnlocked() const {
    // Only a meter that was filling towards a skin gives one.
    return _existsUnlockableSkin && _toSkinProgressValue == 100;
}

// Takes a percentage and keeps text and picture in step: 45 shows "45%" and fills 0.45 of the
// image.
void ResultWindowHandler::ShowProgress(int value) {
    if (engine::Text* label = _giftProgressText.Get()) label->SetText(std::to_string(value) + "%");
    if (engine::Image* fill = _giftProgressFillImage.Get())
        fill->SetFillAmount(static_cast<float>(value) / 100.0f);
}

int ResultWindowHandler::FirstGiftTarget() const {
    const SkinSetting* skins = Skins();
    if (!skins) return -1;
    const std::vector<int> unlocked = Data::GetUnlockedHandSkins();
    // The list is walked from the front and the first locked skin wins: with the order 3, 1, 2 and
    // skin 3 already unlocked, the result is 1.
    for (int index : skins->GiftHandSkinPriority()) {
        if (std::find(unlocked.begin(), unlocked.end(), index) != unlocked.end()) continue;
        if (!IsSkinIndex(index)) {
            engine::Log::Error("ResultWindowHandler: the gift order names skin " + std::to_string(index) +
                               ", which the skin catalogue does not have; it is skipped");
            continue;
        }
        return index;
    }
    return -1;
}

void ResultWindowHandler::WindowWillAppear() {
    // Looks the window up again if Awake found none or the reference no longer holds; without it
    // the rank bar is given 0.
    if (!_playingWindow)
        if (engine::SceneObject* playing = engine::SceneObject::FindWithTag(TagName::PLAYING_WINDOW))
            _playingWindow = playing->GetComponent<PlayingWindowHandler>();
    if (XPProgressView* xp = _xpProgressView.Get())
        xp->SetAdditionalXPValue(_playingWindow ? _playingWindow->TotalRoundXP() : 0);

    // A new cycle (progress 0) chooses its skin; one under way keeps the skin it chose, unless
    // the stored choice is not a skin at all.
    int target = -1;
    if (_fromSkinProgressValue != 0) {
        target = Data::GetNextHandSkinIndexInGiftProgress();
        if (!IsSkinIndex(target)) {
            engine::Log::Error("ResultWindowHandler: the stored gifted skin " + std::to_string(target) +
                               " is not in the skin catalogue; the gift order chooses again");
            target = -1;
        }
    }
    if (target < 0) {
        target = FirstGiftTarget();
        if (target < 0) {
            // Everything is given away: no meter, nothing stored, and the check repeats next time.
            if (engine::SceneObject* root = _giftProgressRoot.Get()) root->SetActive(false);
            StartRoutine(AppearAnimation());
            return;
        }
        // Stored at once, because the next level of this cycle starts from a progress above 0 and
        // reads its skin back from here.
        Data::SetNextHandSkinIndexInGiftProgress(target);
    }
    _existsUnlockableSkin = true;

    const std::string& picture = Skins()->Skins()[static_cast<std::size_t>(target)].SquareImage();
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->SetImage(picture);
    // Both images share one sprite, so the filling image draws the same skin over the back image
    // as the meter rises.
    for (engine::Image* image : {_giftProgressBackImage.Get(), _giftProgressFillImage.Get()})
        if (image) image->SetSprite(sprite);

    // One index unlocks the hand skin and the ball skin alike. Each event is triggered after its
    // writes, so a listener that reads Data finds the new skin already current.
    if (_toSkinProgressValue == 100) {
        Data::AddUnlockedHandSkin(target);
        Data::SetCurrentHandSkin(target);
        InGameEvents::Trigger(GameEventType::HandSkinChanged);
        Data::AddUnlockedBallSkin(target);
        Data::SetCurrentBallSkin(target);
        InGameEvents::Trigger(GameEventType::BallSkinChanged);
        Data::SetCurrentAbility(Data::GetCurrentAbility() + 1);
    }
    // A full meter is stored as 0, which makes the next cycle choose a new skin: 80 plus 30 stores
    // 0, while 40 plus 30 stores 70. The stored value thus stays within the range Awake accepts.
    Data::SetCurrentSkinGiftProgress(_toSkinProgressValue == 100 ? 0 : _toSkinProgressValue);
    StartRoutine(AppearAnimation());
}

// The pop and the confetti are started but not awaited. The routine ends after 0.4 seconds, while
// the pop runs on to 0.5.
engine::Routine ResultWindowHandler::AppearAnimation() {
    if (engine::Transform* header = HeaderOf(_clearLevelText))
        engine::Tweens::ScaleLocal(*header, 1.0f, HEADER_POP_SECONDS).SetEase(engine::Ease::OutBack);
    if (UiParticleBurst* confetti = _confetti.Get()) confetti->Play();
    co_await engine::WaitForSeconds(APPEAR_SECONDS);
}

void ResultWindowHandler::WindowDidAppear() {
    if (_existsUnlockableSkin)
        if (engine::Text* label = _giftProgressText.Get()) {
            // Stops a tween left from an earlier appearance, so two of them never write to the
            // same meter.
            _giftTween.Kill();
            // The number and the fill move together because each step goes through ShowProgress.
            // The callbacks capture this object, hence the link to it.
            _giftTween = engine::Tweens::To(
                             *label, [this] { return _fromSkinProgressValue; },
                             [this](int v) { ShowProgress(v); }, _toSkinProgressValue, GIFT_SECONDS)
                             .SetDelay(GIFT_DELAY)
                             .SetEase(engine::Ease::OutCubic)
                             .SetLink(*this)
                             .OnComplete([this] {
                                 if (_toSkinProgressValue != 100) return;
                                 if (engine::Text* l = _giftProgressText.Get()) l->SetText("UNLOCKED!");
                             });
        }
    // The meter waits 0.5 seconds and runs for 1, so it is done at 1.5, half a second before the
    // rank bar starts.
    ComponentExtensions::ExecWithDelay(*this, XP_DELAY, [this] {
        XPProgressView* xp = _xpProgressView.Get();
        // Without a rank bar nothing would report the end of the count, so the button is brought
        // up directly.
        if (!xp) {
            OnCalculatedXP();
            return;
        }
        xp->StartRoutine(xp->CalculateXP([this] { OnCalculatedXP(); }));
    });
}

void ResultWindowHandler::OnCalculatedXP() {
    engine::Button* next = _nextLevelButton.Get();
    if (!next) return;
    next->GetSceneObject().SetActive(true);
    engine::Transform& t = next->GetTransform();
    // Starts at 60 percent so that the tween has something to spring up from.
    t.SetLocalScale(engine::Vec3(0.6f, 0.6f, 0.6f));
    engine::Tweens::ScaleLocal(t, 1.0f, 0.35f).SetEase(engine::Ease::OutBack);
}

void ResultWindowHandler::OnClickNextLevelButton() {
    // Raycasts go off before either way out, so the window takes no further taps; this needs a
    // CanvasGroup on the same object.
    if (auto* group = GetComponent<engine::CanvasGroup>()) group->SetBlocksRaycasts(false);
    if (IsSkinUnlocked())
        TransitionToSkinReward();
    else
        GameManager::ReloadMainScene();
}

// The reward window is shown before this one is hidden, and both changes use a fade of 0.
void ResultWindowHandler::TransitionToSkinReward() {
    UIManager* ui = _uiManager.Get();
    if (!ui) return;
    ui->SetWindowVisible(WindowType::SkinReward, true, 0.0f, 0.0f);
    ui->SetWindowVisible(WindowType::Result, false, 0.0f, 0.0f);
}

void ResultWindowHandler::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<ResultWindowHandler>("ResultWindowHandler")
        .Field("_clearLevelText", &ResultWindowHandler::_clearLevelText)
        .Field("_nextLevelButton", &ResultWindowHandler::_nextLevelButton)
        .Field("_confetti", &ResultWindowHandler::_confetti)
        .Field("_giftProgressRoot", &ResultWindowHandler::_giftProgressRoot)
        .Field("_giftProgressText", &ResultWindowHandler::_giftProgressText)
        .Field("_giftProgressBackImage", &ResultWindowHandler::_giftProgressBackImage)
        .Field("_giftProgressFillImage", &ResultWindowHandler::_giftProgressFillImage)
        .Field("_xpProgressView", &ResultWindowHandler::_xpProgressView)
        .Method("OnClickNextLevelButton", &ResultWindowHandler::OnClickNextLevelButton);
}

CATCHBACK_REGISTER_TYPE(ResultWindowHandler);

}  // namespace game
