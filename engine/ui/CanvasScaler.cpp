/*
 * Turns a screen size into a pixels-per-unit factor by blending the width and height ratios to the
 * reference resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/assets/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float CanvasScaler::ScaleFactorFor(float w, float h) const {
    if (w <= 0.0f || h <= 0.0f || _referenceResolution.x <= 0.0f || _referenceResolution.y <= 0.0f)
        return 1.0f;
    float m = Mathf::Clamp01(_matchWidthOrHeight);
    // With the default reference and a match of 0.5, a 2160 x 960 screen gives logarithms 1 and
    // -1, which blend to 0: factor 1.
    float logW = std::log2(w / _referenceResolution.x);
    float logH = std::log2(h / _referenceResolution.y);
    return std::exp2(logW + (logH - logW) * m);
}

void CanvasScaler::RegisterType(TypeRegistry& r) {
    r.AddComponent<CanvasScaler>("CanvasScaler")
        .Requires<RectTransform>()
        .Field("_referenceResolution", &CanvasScaler::_referenceResolution)
        .Field("_matchWidthOrHeight", &CanvasScaler::_matchWidthOrHeight);
}
CATCHBACK_REGISTER_TYPE(CanvasScaler);

}  // namespace engine
