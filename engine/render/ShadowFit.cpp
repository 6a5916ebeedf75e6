#include "engine/render/ShadowFit.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// A light-space box as a projection: x and y across the box to -1..1, depth near..far to -1..1.
Mat4 Box(float cx, float cy, float half, float nearZ, float farZ) {
    Mat4 m;
    const float depth = std::max(farZ - nearZ, 1e-4f);
    m.m[0][0] = 1.0f / half;
    m.m[1][1] = 1.0f / half;
    m.m[2][2] = 2.0f / depth;
    m.m[3][0] = -cx / half;
    m.m[3][1] = -cy / half;
    m.m[3][2] = -(farZ + nearZ) / depth;
    return m;
}

}  // namespace

ShadowFit ShadowFit::Around(const Vec3& cameraPosition, const Quat& cameraRotation, float fovYDegrees,
                            float aspect, float nearPlane, float distance, const Quat& lightRotation,
                            int mapSize) {
    ShadowFit fit;
    fit.lightRotation = lightRotation;
    const float n = std::max(nearPlane, 0.0f);
    const float f = std::max(distance, n + 0.01f);
    // The slice of the view from the near plane to `distance` is two rings of corners; the
    // smallest sphere around them sits on the view axis where both rings are equally far.
    const float tanY = std::tan(Mathf::Clamp(fovYDegrees, 1.0f, 179.0f) * Mathf::Deg2Rad * 0.5f);
    const float spread =
        tanY * std::sqrt(1.0f + aspect * aspect);  // corner distance from the axis per unit depth
    const float rn = n * spread, rf = f * spread;
    float along = (f * f + rf * rf - n * n - rn * rn) / (2.0f * (f - n));
    along = Mathf::Clamp(along, n, f);
    float radius = std::max(std::sqrt((along - n) * (along - n) + rn * rn),
                            std::sqrt((f - along) * (f - along) + rf * rf));
    // Whole quarter units, so a small change of the view does not resize every texel.
    radius = std::ceil(radius * 4.0f) * 0.25f;

    const int size = std::max(mapSize, 16);
    // A margin of four texels: the centre moves onto the texel grid, and soft edges read a
    // texel or two around each point.
    fit.halfSize = radius * static_cast<float>(size) / static_cast<float>(size - 8);
    fit.texel = 2.0f * fit.halfSize / static_cast<float>(size);

    const Vec3 centreWorld = cameraPosition + cameraRotation * Vec3(0.0f, 0.0f, along);
    fit.sphereCentre = fit.ToLight(centreWorld);
    fit.sphereRadius = radius;
    fit.centreX = std::floor(fit.sphereCentre.x / fit.texel) * fit.texel;
    fit.centreY = std::floor(fit.sphereCentre.y / fit.texel) * fit.texel;
    fit.nearZ = fit.sphereCentre.z - radius;
    fit.farZ = fit.sphereCentre.z + radius;
    return fit;
}

bool ShadowFit::MayCast(const Vec3& worldCentre, float radius) const {
    const Vec3 p = ToLight(worldCentre);
    if (std::fabs(p.x - centreX) > halfSize + radius) return false;
    if (std::fabs(p.y - centreY) > halfSize + radius) return false;
    // Beyond the box's far end a caster is further from the light than anything it could shade.
    return p.z - radius <= farZ;
}

Mat4 ShadowFit::WorldToClip() const {
    return Box(centreX, centreY, halfSize, nearZ, farZ) *
           Mat4::TRS(Vec3(), lightRotation.Inverse(), Vec3::One());
}

Mat4 ShadowFit::WorldToMap() const {
    Mat4 bias;
    for (int i = 0; i < 3; ++i) {
        bias.m[i][i] = 0.5f;
        bias.m[3][i] = 0.5f;
    }
    return bias * WorldToClip();
}

}  // namespace engine
