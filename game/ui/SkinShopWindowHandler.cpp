/*
 * Fills a grid with cards for the skins of the settings catalogue, once, in Start. The parts of a
 * card are found by child name, so a template without one of them simply goes without it.
 * Ownership and the skin in use are read from the stored data at that moment, and closing goes
 * through the UI manager found among the parents.
 */
#include "game/ui/SkinShopWindowHandler.h"

#include <algorithm>
#include <vector>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/data/Data.h"
#include "game/data/GameSetting.h"
#include "game/data/SkinSetting.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// Does nothing when the card has no child of that name.
void SetActive(engine::SceneObject& card, const char* child, bool active) {
    if (engine::Transform* t = card.GetTransform().Find(child)) t->GetSceneObject().SetActive(active);
}

}  // namespace

void SkinShopWindowHandler::Awake() {
    _uiManager = GetComponentInParent<UIManager>(true);
}

void SkinShopWindowHandler::Start() {
    GameSetting* settings = GameSetting::Instance();
    engine::Transform* grid = _grid.Get();
    // Without settings, grid or template the shop stays empty and the card count stays 0.
    if (!settings || !grid || !_itemTemplate) return;
    const std::vector<int> unlocked = Data::GetUnlockedHandSkins();
    const int current = Data::GetCurrentHandSkin();
    const auto& skins = settings->Skin().Skins();
    for (std::size_t i = 0; i < skins.size(); ++i) {
        engine::SceneObject* card = engine::Instantiate(*_itemTemplate, grid);
        if (!card) continue;
        ++_cards;
        // A skin is identified by its position in the catalogue: the same number is searched for
        // in the unlocked list and compared with the current skin.
        const int index = static_cast<int>(i);
        const bool owned = std::find(unlocked.begin(), unlocked.end(), index) != unlocked.end();
        if (engine::Transform* picture = card->GetTransform().Find("Picture"))
            if (auto* image = picture->GetSceneObject().GetComponent<engine::Image>()) {
                // A new sprite for each card, so giving one its picture does not change another's.
                auto sprite = std::make_shared<engine::Sprite>();
                sprite->SetImage(skins[i].SquareImage());
                image->SetSprite(sprite);
                // A locked skin shows as a dark silhouette under its lock.
                if (!owned) image->SetColor(engine::Rgba(0.16f, 0.2f, 0.36f, 0.85f));
            }
        // With skins 0 and 2 unlocked and 2 in use, card 1 shows the lock, card 2 the equipped
        // mark and card 0 neither.
        SetActive(*card, "Lock", !owned);
        SetActive(*card, "Equipped", owned && index == current);
    }
}

void SkinShopWindowHandler::OnClickCloseButton() {
    if (UIManager* ui = _uiManager.Get())
        ui->SetWindowVisible(WindowType::SkinShop, false, UIManager::WINDOW_FADE, 0.0f);
}

void SkinShopWindowHandler::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<SkinShopWindowHandler>("SkinShopWindowHandler")
        .Field("_grid", &SkinShopWindowHandler::_grid)
        .Field("_itemTemplate", &SkinShopWindowHandler::_itemTemplate)
        .Method("OnClickCloseButton", &SkinShopWindowHandler::OnClickCloseButton);
}

CATCHBACK_REGISTER_TYPE(SkinShopWindowHandler);

}  // namespace game
