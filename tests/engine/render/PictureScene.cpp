/*
 * Builds one fixed scene that shows many render features at once, and returns the positions, sizes
 * and component pointers needed to find each of them in the picture. Two cameras divide the
 * objects by layer: the main one draws everything except layer 8, the other draws only layer 8
 * into a texture that a quad in the main view displays. The pointers refer to components that
 * belong to the scene, so they must not be used after it is gone.
 */
#include "PictureScene.h"

#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/SceneObject.h"

using namespace engine;

namespace {
// The returned renderer lets the caller reach the new object, to set its layer or add a component.
MeshRenderer& Shape(const char* name, PrimitiveType type, Vec3 pos, std::shared_ptr<Material> m,
                    float scale = 1.0f) {
    SceneObject& o = SceneObject::Create(name);
    o.GetTransform().SetPosition(pos);
    o.GetTransform().SetLocalScale(Vec3::One() * scale);
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    r.SetMesh(type);
    r.SetSharedMaterial(std::move(m));
    return r;
}
}  // namespace

PictureScene BuildPictureScene() {
    PictureScene s;
    auto sky = std::make_shared<Material>(ShaderKind::Sky);
    sky->SetColor("_TopColor", Rgba(0.2f, 0.45f, 0.95f));
    sky->SetColor("_HorizonColor", Rgba(0.85f, 0.92f, 1.0f));
    RenderSettings::SetSkybox(sky);
    RenderSettings::SetFog(true);
    // The same colour as the sky's horizon, so fogged things fade into the sky behind them.
    RenderSettings::SetFogColor(Rgba(0.85f, 0.92f, 1.0f));
    // The shapes around the origin are about 6 units from the camera, well short of 20, and keep
    // their own colours.
    RenderSettings::SetFogDistances(20.0f, 60.0f);

    SceneObject& camObj = SceneObject::Create("Main Camera");
    camObj.SetTag("MainCamera");
    camObj.GetTransform().SetPosition({0, 2, -6});
    camObj.GetTransform().LookAt(Vec3(0, 1, 0));
    s.camera = &camObj.AddComponent<Camera>();
    s.camera->SetFieldOfView(60);
    s.camera->SetFarClipPlane(200);
    // Clears bit 8 alone, so this camera skips layer 8.
    s.camera->SetCullingMask(~(1u << 8));

    SceneObject& sun = SceneObject::Create("Sun");
    sun.GetTransform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<Light>();

    // The plane mesh is 10 units wide, so this one reaches from -50 to 50 and ends before the far
    // cube at z = 80.
    Shape("Ground", PrimitiveType::Plane, {0, 0, 0},
          std::make_shared<Material>(ShaderKind::Lit, Rgba(0.35f, 0.75f, 0.3f)), 10.0f);
    s.redCube = {-1.6f, 0.5f, 0};
    Shape("Red", PrimitiveType::Cube, s.redCube,
          std::make_shared<Material>(ShaderKind::Unlit, Rgba(1, 0, 0)));
    s.blueSphere = {1.6f, 0.5f, 0};
    Shape("Blue", PrimitiveType::Sphere, s.blueSphere,
          std::make_shared<Material>(ShaderKind::Lit, Rgba(0.1f, 0.2f, 1)));
    s.outlinedSphere = {0, 0.6f, 1};
    MeshRenderer& target = Shape("Target", PrimitiveType::Sphere, s.outlinedSphere,
                                 std::make_shared<Material>(ShaderKind::Lit, Rgba(1, 1, 1)));
    s.outline = &target.GetSceneObject().AddComponent<Outline>();
    // Colour and width are read from the returned struct, so whoever checks the picture has the
    // values it was drawn with.
    s.outline->SetColor(s.outlineColor);
    s.outline->SetWidth(s.outlineWidth);

    s.particles = {0, 2.7f, 1};
    SceneObject& fx = SceneObject::Create("Burst");
    fx.GetTransform().SetPosition(s.particles);
    ParticleSettings ps;
    ps.burst = 40;
    ps.rate = 0;
    ps.speedMin = ps.speedMax = 0;
    ps.lifetimeMin = ps.lifetimeMax = 5;
    // Equal start and end values keep the look the same at any age within the 5 seconds of life.
    ps.startSize = ps.endSize = 0.8f;
    ps.startColor = ps.endColor = Rgba(1, 0.85f, 0.1f, 1);
    ps.looping = false;
    s.effect = &fx.AddComponent<ParticleEffect>();
    s.effect->SetSettings(ps);
    // Play must follow SetSettings, since it emits the burst from them at once.
    s.effect->Play();

    // A second camera films an orange cube on its own layer into a texture shown on a quad.
    auto rt = std::make_shared<RenderTexture>(64, 64, 24);
    SceneObject& rtCam = SceneObject::Create("Texture Camera");
    // Set 100 units aside, with the cube it films 3 units in front of it.
    rtCam.GetTransform().SetPosition({100, 0, 0});
    Camera& tc = rtCam.AddComponent<Camera>();
    tc.SetClearFlags(CameraClear::SolidColor);
    // No object in the scene has this cyan, so on the quad it marks the texture camera's
    // background.
    tc.SetBackgroundColor({0, 1, 1, 1});
    tc.SetCullingMask(1u << 8);
    tc.SetTargetTexture(rt);
    MeshRenderer& orange = Shape("Filmed", PrimitiveType::Cube, {100, 0, 3},
                                 std::make_shared<Material>(ShaderKind::Unlit, Rgba(1, 0.5f, 0)));
    orange.GetSceneObject().SetLayer(8);

    s.rtQuad = {-1.5f, 2.6f, 0};
    // White and unlit, so the quad shows the texture's colours unchanged.
    auto screenMat = std::make_shared<Material>(ShaderKind::Unlit, Rgba::White());
    screenMat->SetMainTexture(rt);
    Shape("Screen", PrimitiveType::Quad, s.rtQuad, screenMat, s.rtQuadSize);

    // Inside the main camera's view but on layer 8, so its pure green shows up only if the culling
    // mask is ignored.
    s.culledCube = {1.5f, 2.6f, 0};
    Shape("Culled", PrimitiveType::Cube, s.culledCube,
          std::make_shared<Material>(ShaderKind::Unlit, Rgba(0, 1, 0)))
        .GetSceneObject()
        .SetLayer(8);

    // Its near face is 74 + 6 = 80 units in depth from the camera: beyond the fog's end at 60, so
    // the red gives way to fog colour, yet within the far plane at 200.
    s.farCube = {20, 4, 80};
    Shape("Far", PrimitiveType::Cube, s.farCube, std::make_shared<Material>(ShaderKind::Unlit, Rgba(1, 0, 0)),
          12.0f);
    return s;
}
