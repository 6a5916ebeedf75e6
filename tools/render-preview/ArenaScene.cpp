/*
 * Builds one fixed scene from constants, in the order settings, camera and sun, materials, solid
 * shapes, then a particle burst. The solid shapes go through one helper, which hands back the
 * renderer so that a caller can reach its object and add more components. The camera looks along
 * +z, so a larger z is further away, and the walking surface lies at y = 0.
 */
#include "ArenaScene.h"

#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Water.h"
#include "engine/scene/SceneObject.h"

using namespace engine;

namespace {
// The material is shared, not copied: the three enemies hold the same one, so a change to it shows
// on all of them.
MeshRenderer& Put(const char* name, PrimitiveType type, Vec3 pos, Vec3 scale, std::shared_ptr<Material> m) {
    SceneObject& o = SceneObject::Create(name);
    o.GetTransform().SetPosition(pos);
    o.GetTransform().SetLocalScale(scale);
    auto& r = o.AddComponent<MeshRenderer>();
    r.SetMesh(type);
    r.SetSharedMaterial(std::move(m));
    return r;
}
}  // namespace

void BuildArenaScene() {
    auto sky = std::make_shared<Material>(ShaderKind::Sky);
    RenderSettings::SetSkybox(sky);
    // Fog takes the sky's own horizon colour, so far things fade into the backdrop instead of
    // standing out against it.
    RenderSettings::SetFogColor(sky->GetColor("_HorizonColor"));
    // Measured from the camera at z = -8: the nearest enemy is about 14 away, before the fog
    // starts, and the furthest about 20, just inside it.
    RenderSettings::SetFogDistances(18.0f, 70.0f);

    SceneObject& cam = SceneObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition({0, 1.6f, -8});
    cam.GetTransform().LookAt(Vec3(0, 1.0f, 6));
    cam.AddComponent<Camera>().SetFieldOfView(60);
    SceneObject& sun = SceneObject::Create("Sun");
    sun.GetTransform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<Light>();

    auto ground = std::make_shared<Material>(ShaderKind::Lit, Rgba(0.93f, 0.93f, 0.90f));
    auto stripe = std::make_shared<Material>(ShaderKind::Lit, Rgba(0.35f, 0.72f, 0.95f));
    auto wall = std::make_shared<Material>(ShaderKind::Lit, Rgba(0.98f, 0.78f, 0.45f));
    auto enemy = std::make_shared<Material>(ShaderKind::Lit, Rgba(0.95f, 0.3f, 0.25f));
    auto ball = std::make_shared<Material>(ShaderKind::Lit, Rgba(1.0f, 0.95f, 0.3f));

    Put("Sea", PrimitiveType::Plane, {0, -0.6f, 0}, {30, 1, 30},
        std::make_shared<Material>(ShaderKind::Water))
        .GetSceneObject()
        .AddComponent<Water>();
    // Spans z -9 to 21, so the camera stands over it, and y -1 to 0, so it rises out of the sea at
    // -0.6.
    Put("Ground", PrimitiveType::Cube, {0, -0.5f, 6}, {12, 1, 30}, ground);
    // Stripes sit at z = -4, 1, 6 and so on to 21. Each is raised by half its thickness, so its
    // top does not flicker against the ground.
    for (int i = 0; i < 6; ++i)
        Put("Stripe", PrimitiveType::Cube, {0, 0.01f, -4.0f + i * 5}, {12, 0.02f, 0.6f}, stripe);
    Put("Wall L", PrimitiveType::Cube, {-3, 0.6f, 4}, {2, 1.2f, 0.5f}, wall);
    Put("Wall R", PrimitiveType::Cube, {3.5f, 0.6f, 9}, {2, 1.2f, 0.5f}, wall);
    Put("Drum", PrimitiveType::Cylinder, {1.5f, 0.5f, 2}, {0.8f, 0.5f, 0.8f},
        std::make_shared<Material>(ShaderKind::Lit, Rgba(0.85f, 0.2f, 0.2f)));
    for (int i = 0; i < 3; ++i) {
        auto& e = Put("Enemy", PrimitiveType::Capsule, {-2.0f + 2.5f * i, 1.0f, 6.0f + 3 * i},
                      {0.8f, 1, 0.8f}, enemy);
        // Only the middle enemy, at (0.5, 1, 9), is outlined, leaving plain ones beside it to
        // compare.
        if (i == 1) e.GetSceneObject().AddComponent<Outline>().SetColor(Rgba(1, 0.55f, 0.1f));
    }
    Put("Ball", PrimitiveType::Sphere, {0.6f, 1.3f, -5}, {0.35f, 0.35f, 0.35f}, ball);

    SceneObject& fx = SceneObject::Create("Hit");
    // Same x and z as the outlined enemy, so the burst goes off on it.
    fx.GetTransform().SetPosition({0.5f, 1.5f, 9});
    fx.GetTransform().SetEulerAngles({-90, 0, 0});
    ParticleSettings ps;
    // With no rate and no looping, these 60 particles are all there is; the last fades 1.4 seconds
    // after the burst.
    ps.burst = 60;
    ps.rate = 0;
    ps.looping = false;
    ps.spreadAngle = 180;
    ps.speedMin = 1;
    ps.speedMax = 4;
    ps.drag = 2;
    ps.lifetimeMin = 0.8f;
    ps.lifetimeMax = 1.4f;
    ps.startSize = 0.25f;
    ps.endSize = 0.05f;
    ps.startColor = Rgba(1, 0.9f, 0.4f, 1);
    ps.endColor = Rgba(1, 0.4f, 0.1f, 0);
    ps.additive = true;
    fx.AddComponent<ParticleEffect>().SetSettings(ps);
}
