/*
 * Keeps a group's fade and input flags and makes them known to the UI. While enabled, the group is
 * linked from its RectTransform, where the canvas walk finds it going down; EffectOn works out the
 * combined effect for a single object by climbing instead.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Clears the link only if it still points here, so a group that has replaced this one is not
// unhooked.
CanvasGroup::~CanvasGroup() {
    if (RectTransform* r = _rect.Get(); r && r->_group == this) r->_group = nullptr;
}

void CanvasGroup::SetAlpha(float alpha) {
    // NaN ends as 0: hidden rather than undefined.
    _alpha = alpha > 0.0f ? std::min(alpha, 1.0f) : 0.0f;
}

void CanvasGroup::OnEnable() {
    RectTransform& r = RectTransform::Of(GetSceneObject());
    _rect = Ref<RectTransform>(&r);
    r._group = this;
}

void CanvasGroup::OnDisable() {
    if (RectTransform* r = _rect.Get(); r && r->_group == this) r->_group = nullptr;
}

CanvasGroup::Effect CanvasGroup::EffectOn(const SceneObject& object) {
    Effect e;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        const SceneObject& o = t->GetSceneObject();
        for (const auto& c : o.Components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || !g->IsActiveAndEnabled()) continue;
            e.alpha *= g->_alpha;
            e.interactable = e.interactable && g->_interactable;
            e.blocksRaycasts = e.blocksRaycasts && g->_blocksRaycasts;
            // Returns after this group's own values are included, so only those further up are
            // left out. Without the flag, 0.5 under 0.8 gives 0.4.
            if (g->_ignoreParentGroups) return e;
        }
        // Tested after the component loop, so a group on the canvas's own object still counts.
        if (o.GetComponent<Canvas>()) break;
    }
    return e;
}

void CanvasGroup::RegisterType(TypeRegistry& r) {
    // Fields go through the setters, so a loaded alpha is clamped to 0..1 too.
    r.AddComponent<CanvasGroup>("CanvasGroup")
        .Requires<RectTransform>()
        .Field("_alpha", &CanvasGroup::Alpha, &CanvasGroup::SetAlpha)
        .Field("_interactable", &CanvasGroup::Interactable, &CanvasGroup::SetInteractable)
        .Field("_blocksRaycasts", &CanvasGroup::BlocksRaycasts, &CanvasGroup::SetBlocksRaycasts)
        .Field("_ignoreParentGroups", &CanvasGroup::IgnoreParentGroups, &CanvasGroup::SetIgnoreParentGroups);
}
CATCHBACK_REGISTER_TYPE(CanvasGroup);

}  // namespace engine
