/*
 * Writes the stored coin count into a label when the component is enabled; it does not watch for
 * later changes, so a count that changes while the label is visible needs a call to Refresh.
 */
#include "game/ui/StoredCoinArea.h"

#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/Data.h"

namespace game {

void StoredCoinArea::OnEnable() {
    Refresh();
}

void StoredCoinArea::Refresh() {
    if (engine::Text* text = _coinText.Get()) text->SetText(std::to_string(Data::GetStoredCoin()));
}

void StoredCoinArea::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<StoredCoinArea>("StoredCoinArea")
        .Field("_coinImage", &StoredCoinArea::_coinImage)
        .Field("_coinText", &StoredCoinArea::_coinText)
        .Method("Refresh", &StoredCoinArea::Refresh);
}

CATCHBACK_REGISTER_TYPE(StoredCoinArea);

}  // namespace game
