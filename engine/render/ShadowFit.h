#pragma once

#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

/// Where one camera's shadow map lies: a square box along the light that holds the part of the
/// view that gets shadows (the view out to the shadow distance). The box is the square around
/// that part's bounding sphere, so turning the camera never changes its size, and it moves in
/// whole texels, so walking never makes shadow edges crawl. Plain math, no GL.
struct ShadowFit {
    /// The light's rotation (it shines along its +z); light space is world space turned by its
    /// inverse, without translation.
    Quat lightRotation;
    /// The box's centre across the light (light-space x and y, on the texel grid).
    float centreX = 0.0f, centreY = 0.0f;
    /// Half the box's width in world units.
    float halfSize = 1.0f;
    /// Light-space depth range: `nearZ` towards the light, `farZ` away from it.
    float nearZ = -1.0f, farZ = 1.0f;
    /// The world size of one map texel.
    float texel = 1.0f;
    /// The bounding sphere of the shadowed part of the view, in light space.
    Vec3 sphereCentre;
    float sphereRadius = 0.0f;

    /// The box for a perspective camera (position, rotation, vertical field of view, aspect,
    /// near plane) with shadows out to `distance`, for a square map of `mapSize` texels.
    static ShadowFit Around(const Vec3& cameraPosition, const Quat& cameraRotation, float fovYDegrees,
                            float aspect, float nearPlane, float distance, const Quat& lightRotation,
                            int mapSize);

    /// A world point in light space.
    Vec3 ToLight(const Vec3& world) const { return lightRotation.Inverse() * world; }
    /// Whether a sphere (world centre and radius) can throw a shadow into the box: it overlaps the
    /// box across the light and does not lie wholly beyond it. Those are the casters.
    bool MayCast(const Vec3& worldCentre, float radius) const;
    /// Moves the near end towards the light so that a caster reaching `lightZ` is in the map.
    void ReachCaster(float lightZ) {
        if (lightZ < nearZ) nearZ = lightZ;
    }
    /// World to clip space of the shadow map (what the depth pass draws with).
    Mat4 WorldToClip() const;
    /// World to map coordinates: x and y 0 to 1 across the map, z the depth 0 to 1.
    Mat4 WorldToMap() const;
};

}  // namespace engine
