/*
 * Pops up a panel with the current hand skin turning in it, and reloads the main scene when the
 * skin is claimed. Awake collapses the panel to zero scale; WindowWillAppear then starts the
 * display, passes its texture to the raw image and scales the panel up, so the pop depends on
 * Awake having run first.
 */
#include "game/ui/SkinRewardWindowHandler.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "game/core/InGameEvents.h"
#include "game/data/Data.h"
#include "game/level/GameManager.h"
#include "game/ui/SkinDisplay.h"

namespace game {

void SkinRewardWindowHandler::Awake() {
    if (engine::RectTransform* popup = _popupBase.Get())
        popup->GetTransform().SetLocalScale(engine::Vec3::Zero());
    InGameEvents::Subscribe(this);
}

void SkinRewardWindowHandler::OnDestroy() {
    InGameEvents::Dispose(this);
}

void SkinRewardWindowHandler::WindowWillAppear() {
    // The result window has just made the new skin the current one.
    if (SkinDisplay* display = _handSkinDisplay.Get()) {
        display->Show(Data::GetCurrentHandSkin(), true);
        // The display creates its texture in its own Awake, so that must have run by now or the
        // image would be given a null texture.
        if (engine::RawImage* image = _skinDisplayRawImage.Get()) image->SetTexture(display->RenderTexture());
    }
    if (engine::RectTransform* popup = _popupBase.Get())
        engine::Tweens::ScaleLocal(popup->GetTransform(), 1.0f, POP_SECONDS).SetEase(engine::Ease::OutBack);
}

void SkinRewardWindowHandler::OnClickClaimButton() {
    // Switched off before the reload starts, so a further tap no longer reaches the button.
    if (auto* group = GetComponent<engine::CanvasGroup>()) group->SetBlocksRaycasts(false);
    GameManager::ReloadMainScene();
}

void SkinRewardWindowHandler::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<SkinRewardWindowHandler>("SkinRewardWindowHandler")
        .Field("_popupBase", &SkinRewardWindowHandler::_popupBase)
        .Field("_skinDisplayRawImage", &SkinRewardWindowHandler::_skinDisplayRawImage)
        .Field("_handSkinDisplay", &SkinRewardWindowHandler::_handSkinDisplay)
        .Method("OnClickClaimButton", &SkinRewardWindowHandler::OnClickClaimButton);
}

CATCHBACK_REGISTER_TYPE(SkinRewardWindowHandler);

}  // namespace game
