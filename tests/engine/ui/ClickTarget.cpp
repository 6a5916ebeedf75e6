/*
 * Registers the click target's four methods under text names, so calls authored in scene data can
 * reach them, and holds the one journal that three of them write to.
 */
#include "tests/engine/ui/ClickTarget.h"

#include "engine/assets/TypeRegistry.h"

namespace uitest {

std::vector<std::string>& ClickTarget::Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void ClickTarget::RegisterType(engine::TypeRegistry& r) {
    r.AddComponent<ClickTarget>("UiTestClickTarget")
        .Method("OnClickPlay", &ClickTarget::OnClickPlay)
        .Method("OnToggled", &ClickTarget::OnToggled)
        .Method("OnLevel", &ClickTarget::OnLevel)
        .Method("Boom", &ClickTarget::Boom);
}
CATCHBACK_REGISTER_TYPE(ClickTarget);

}  // namespace uitest
