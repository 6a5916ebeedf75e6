#pragma once

#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"

namespace engine {
class Camera;
class Outline;
class ParticleEffect;
}  // namespace engine

/// The picture test's scene, built in the current engine: where each thing is, for checking.
struct PictureScene {
    engine::Camera* camera = nullptr;
    engine::Outline* outline = nullptr;
    engine::ParticleEffect* effect = nullptr;
    engine::Vec3 redCube, blueSphere, outlinedSphere, particles, rtQuad, culledCube, farCube;
    float rtQuadSize = 1.2f;
    engine::Rgba outlineColor{1, 0, 1, 1};
    float outlineWidth = 4.0f;
};

PictureScene BuildPictureScene();
