/*
 * Shifts the object each frame by its axis times the frame time, so the distance covered per
 * second does not depend on the frame rate.
 */
#include "game/admode/ShowCaseCamMov.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"

namespace game {

void ShowCaseCamMov::Update() {
    GetTransform().Translate(_axis * engine::Time::DeltaTime(), true);
}

void ShowCaseCamMov::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<ShowCaseCamMov>("ShowCase_Cam_Mov").Field("axis", &ShowCaseCamMov::_axis);
}

CATCHBACK_REGISTER_TYPE(ShowCaseCamMov);

}  // namespace game
