/*
 * Resizes a rectangle to the preferred size of the grid or graphic on the same object, on the axes
 * set to PreferredSize. While enabled, the component is also entered in the rectangle's _fitter
 * pointer, and _rect remembers which rectangle that was so the entry can be withdrawn.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ContentSizeFitter::~ContentSizeFitter() {
    // Cleared only if it still names this fitter, so another one that has since registered keeps
    // its place.
    if (RectTransform* r = _rect.Get(); r && r->_fitter == this) r->_fitter = nullptr;
}

void ContentSizeFitter::OnEnable() {
    RectTransform& r = RectTransform::Of(GetSceneObject());
    _rect = Ref<RectTransform>(&r);
    r._fitter = this;
}

void ContentSizeFitter::OnDisable() {
    if (RectTransform* r = _rect.Get(); r && r->_fitter == this) r->_fitter = nullptr;
}

void ContentSizeFitter::FitAxis(int axis) {
    RectTransform& r = RectTransform::Of(GetSceneObject());
    // Read afresh on each call, so a vertical fit measures a graphic at the width the horizontal
    // fit has just set.
    Vec2 size = r.Size();
    Vec2 want{};
    // An enabled grid takes precedence over a graphic; with neither, the size stays as it is.
    if (const GridLayout* grid = GetComponent<GridLayout>(); grid && grid->IsActiveAndEnabled())
        want = grid->PreferredSize();
    else if (const Graphic* g = GetComponent<Graphic>())
        want = g->PreferredSize(size.x);
    else
        return;
    float target = axis == 0 ? want.x : want.y;
    float current = axis == 0 ? size.x : size.y;
    if (target != current) r.SetSizeWithCurrentAnchors(axis, target);
}

void ContentSizeFitter::SetLayoutHorizontal() {
    if (_horizontalFit == FitMode::PreferredSize) FitAxis(0);
}

void ContentSizeFitter::SetLayoutVertical() {
    if (_verticalFit == FitMode::PreferredSize) FitAxis(1);
}

void ContentSizeFitter::Fit() {
    // Width first: the height of wrapped text depends on it.
    SetLayoutHorizontal();
    SetLayoutVertical();
}

void ContentSizeFitter::RegisterType(TypeRegistry& r) {
    r.AddEnum<FitMode>(
        "FitMode", {{"Unconstrained", FitMode::Unconstrained}, {"PreferredSize", FitMode::PreferredSize}});
    r.AddComponent<ContentSizeFitter>("ContentSizeFitter")
        .Requires<RectTransform>()
        .Field("_horizontalFit", &ContentSizeFitter::_horizontalFit)
        .Field("_verticalFit", &ContentSizeFitter::_verticalFit);
}
CATCHBACK_REGISTER_TYPE(ContentSizeFitter);

}  // namespace engine
