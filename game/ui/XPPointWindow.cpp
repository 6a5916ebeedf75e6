/*
 * Keeps the component subscribed to the game events from waking until destruction and registers
 * its text field; the events themselves change nothing here.
 */
#include "game/ui/XPPointWindow.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/core/InGameEvents.h"

namespace game {

void XPPointWindow::Awake() {
    InGameEvents::Subscribe(this);
}

void XPPointWindow::OnDestroy() {
    InGameEvents::Dispose(this);
}

void XPPointWindow::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<XPPointWindow>("XPPointWindow").Field("_totalXPText", &XPPointWindow::_totalXPText);
}

CATCHBACK_REGISTER_TYPE(XPPointWindow);

}  // namespace game
