/*
 * Hangs a raw pointer to itself on the object's RectTransform while enabled.
 */
#include "engine/ui/RectMask.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectMask::~RectMask() {
    // Clears the pointer only while it still names this mask, so one that has replaced it stays in
    // place.
    if (RectTransform* r = _rect.Get(); r && r->_mask == this) r->_mask = nullptr;
}

void RectMask::OnEnable() {
    RectTransform& r = RectTransform::Of(GetSceneObject());
    _rect = Ref<RectTransform>(&r);
    r._mask = this;
}

void RectMask::OnDisable() {
    if (RectTransform* r = _rect.Get(); r && r->_mask == this) r->_mask = nullptr;
}

void RectMask::RegisterType(TypeRegistry& r) {
    r.AddComponent<RectMask>("RectMask").Requires<RectTransform>();
}
CATCHBACK_REGISTER_TYPE(RectMask);

}  // namespace engine
