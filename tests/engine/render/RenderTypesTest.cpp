// Scenes author cameras, renderers, lights, effects and outlines through the data loader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Water.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempAssets.h"

using namespace engine;

namespace {

// Writes a small asset folder to a temporary directory, loads one scene from it through the asset
// database, and compares the resulting components with the JSON. SetUp registers the render types
// and writes the shared materials and texture. Each test may add files of its own before it hands
// a scene's JSON to Build. Build returns the loader's verdict instead of asserting it, so tests
// can expect success or failure. What the loader reports is checked through a LogCapture, which
// has to exist before Build is called.
class RenderTypesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterRenderTypes();
        // The scene listed here has the same name as the file that Build writes and the scene it
        // asks for; rename all of them together.
        Write("resources/SceneList.json", R"({"type": "SceneList", "_scenes": ["Look"]})");
        Write("resources/TagsAndLayers.json",
              R"({"type": "TagsAndLayers", "_tags": ["Untagged", "MainCamera"],
            "_layers": [{"Name": "Default", "Number": 0}, {"Name": "Hidden", "Number": 8}]})");
        // Colours are written in two forms on purpose, a hex string and an array of three numbers
        // without alpha, so that one material covers both ways of parsing them.
        Write("resources/Materials/Red.json",
              R"({"type": "Material", "_shader": "Unlit", "_color": "#FF0000",
                  "_floats": [{"Name": "_WallOpening", "Value": 0.5}],
                  "_colors": [{"Name": "_ShallowColor", "Value": [0, 1, 1]}]})");
        Write(
            "resources/Materials/Sky.json",
            R"({"type": "Material", "_shader": "Sky", "_colors": [{"Name": "_TopColor", "Value": "#0000FF"}]})");
        // Named twice, by the mirror camera as its target and by the Screen material below as its
        // texture. The first test relies on both names giving one shared object.
        Write("resources/Mirror.json",
              R"({"type": "RenderTexture", "_width": 64, "_height": 32, "_depthBits": 16})");
        Write("resources/Materials/Screen.json",
              R"({"type": "Material", "_shader": "Unlit", "_renderTexture": "Mirror"})");
    }
    void Write(const std::string& rel, const std::string& text) { _files.Write(rel, text); }
    // Overwrites the scene file, points the database at the temporary folder, and only then
    // builds. The path has to match the scene name given to BuildScene.
    bool Build(Engine& engine, const std::string& sceneJson) {
        Write("scenes/Look.scene.json", sceneJson);
        AssetDatabase& db = engine.GetSystem<AssetDatabase>();
        db.SetRoot(_dir.string());
        return db.BuildScene(engine.CreateScene("Look", 0), "Look");
    }
    testsupport::TempAssets _files;
    // Has to stay below _files: members are initialised in declaration order, and this one is
    // bound from _files.Path().
    const std::filesystem::path& _dir = _files.Path();
};

}  // namespace

TEST_F(RenderTypesTest, ASceneAuthorsEveryRenderComponentAndItsFields) {
    Engine engine;
    testsupport::LogCapture log;
    // A fatal check, because the lookups below dereference what Find and GetComponent return
    // without testing for null first.
    ASSERT_TRUE(Build(engine, R"({"objects": [
        {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "_fieldOfView": 50,
            "_nearClipPlane": 0.1, "_farClipPlane": 300, "_clearFlags": "SolidColor", "_backgroundColor": "#102030",
            "_cullingMask": 255, "_depth": 2}]},
        {"name": "Mirror Cam", "components": [{"type": "Camera", "_targetTexture": "Mirror"}]},
        {"name": "Box", "components": [{"type": "MeshRenderer", "_mesh": "Capsule",
            "_materials": ["Materials/Red", "Materials/Screen"]}, {"type": "Outline", "_color": "#FFFF00", "_width": 6}]},
        {"name": "Box2", "components": [{"type": "MeshRenderer", "_mesh": "Sphere", "_materials": ["Materials/Red"]}]},
        {"name": "Sun", "components": [{"type": "Light", "_color": [1, 0.5, 0.5], "_intensity": 0.8}]},
        {"name": "Sea", "components": [{"type": "MeshRenderer", "_mesh": "Plane"},
            {"type": "Water", "_waterColor": "#000080", "_shallowColor": "#00FFFF"}]},
        {"name": "Sparks", "components": [{"type": "ParticleEffect",
            "_settings": {"burst": 12, "rate": 0, "startColor": "#FF0000", "worldSpace": false, "playOnAwake": true}}]},
        {"name": "Look", "components": [{"type": "SceneLighting", "_fogColor": "#808080", "_fogStartDistance": 5,
            "_fogEndDistance": 50, "_skybox": "Materials/Sky"}]}
    ]})"));
    // A build can succeed and still log an error, as the escaping image path in the last test
    // does, so the return value alone is not enough.
    EXPECT_EQ(log.ErrorCount(), 0);

    Camera* cam = Camera::Main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->FieldOfView(), 50);
    EXPECT_FLOAT_EQ(cam->NearClipPlane(), 0.1f);
    EXPECT_EQ(cam->FarClipPlane(), 300);
    EXPECT_EQ(cam->ClearFlags(), CameraClear::SolidColor);
    // The last hex pair of #102030 is the blue channel: 0x30 is 48, and 48 / 255 is about 0.188.
    EXPECT_NEAR(cam->BackgroundColor().b, 0x30 / 255.0f, 1e-5f);
    EXPECT_EQ(cam->CullingMask(), 255u);
    EXPECT_EQ(cam->Depth(), 2);
    Camera* mirror = SceneObject::Find("Mirror Cam")->GetComponent<Camera>();
    ASSERT_TRUE(mirror->TargetTexture());
    // The width comes from the 64 by 32 target texture, not from a screen; this fixture opens no
    // window.
    EXPECT_EQ(mirror->PixelWidth(), 64);
    EXPECT_EQ(mirror->TargetTexture()->DepthBits(), 16);

    MeshRenderer* box = SceneObject::Find("Box")->GetComponent<MeshRenderer>();
    EXPECT_EQ(box->GetMesh(), Mesh::Primitive(PrimitiveType::Capsule));
    ASSERT_EQ(box->SharedMaterials().size(), 2u);
    EXPECT_EQ(box->SharedMaterial()->Shader(), ShaderKind::Unlit);
    EXPECT_EQ(box->SharedMaterial()->Color(), Rgba(1, 0, 0));
    EXPECT_EQ(box->SharedMaterial()->GetFloat("_WallOpening"), 0.5f);
    EXPECT_EQ(box->SharedMaterial()->GetColor("_ShallowColor"), Rgba(0, 1, 1));
    // The screen material shows the same texture the mirror camera draws into.
    EXPECT_EQ(box->SharedMaterials()[1]->MainTexture(),
              std::static_pointer_cast<Texture>(mirror->TargetTexture()));
    // Renderers naming the same asset share its material.
    MeshRenderer* box2 = SceneObject::Find("Box2")->GetComponent<MeshRenderer>();
    // Compares the material objects and not their fields, so a separate copy with equal values
    // would fail here.
    EXPECT_EQ(box2->SharedMaterial(), box->SharedMaterial());

    Outline* outline = SceneObject::Find("Box")->GetComponent<Outline>();
    EXPECT_EQ(outline->Color(), Rgba(1, 1, 0));
    EXPECT_EQ(outline->Width(), 6);
    Light* sun = SceneObject::Find("Sun")->GetComponent<Light>();
    EXPECT_FLOAT_EQ(sun->Intensity(), 0.8f);
    MeshRenderer* sea = SceneObject::Find("Sea")->GetComponent<MeshRenderer>();
    // The scene gives Sea no _materials, so this shader and the colour below can only come from
    // the Water component next to the renderer.
    EXPECT_EQ(sea->SharedMaterial()->Shader(), ShaderKind::Water)
        << "the water applies its colours on creation";
    EXPECT_EQ(sea->SharedMaterial()->GetColor("_ShallowColor"), Rgba(0, 1, 1));

    ParticleEffect* sparks = SceneObject::Find("Sparks")->GetComponent<ParticleEffect>();
    EXPECT_EQ(sparks->Settings().burst, 12);
    EXPECT_FALSE(sparks->Settings().worldSpace);
    // Compared with a default-constructed ParticleSettings, not a literal, so the test still holds
    // when the default changes.
    EXPECT_EQ(sparks->Settings().lifetimeMax, ParticleSettings{}.lifetimeMax)
        << "unset fields keep their defaults";
    engine.Step();
    // With a rate of 0 nothing adds to the burst, so after one step the count is exactly the 12
    // from the scene, and playOnAwake has started the effect without a call to play it.
    EXPECT_EQ(sparks->ParticleCount(), 12);

    EXPECT_EQ(RenderSettings::FogColor(), Rgba(0x80 / 255.0f, 0x80 / 255.0f, 0x80 / 255.0f));
    EXPECT_EQ(RenderSettings::FogEndDistance(), 50);
    ASSERT_TRUE(RenderSettings::Skybox());
    EXPECT_EQ(RenderSettings::Skybox()->GetColor("_TopColor"), Rgba(0, 0, 1));
}

// Each case breaks one thing: an unknown mesh name, a missing material, an unknown enum value,
// text where a number belongs, a misspelt settings key, and a reference to an asset of the wrong
// type.
TEST_F(RenderTypesTest, BadRenderDataIsRejectedWithItsPath) {
    struct Case {
        const char* component;
        // Text that has to appear somewhere in the log: the offending value or the field that
        // holds it, so an author can find the mistake.
        const char* message;
    } cases[] = {
        {R"({"type": "MeshRenderer", "_mesh": "Teapot"})", "Teapot"},
        {R"({"type": "MeshRenderer", "_materials": ["Materials/Missing"]})", "Materials/Missing"},
        {R"({"type": "Camera", "_clearFlags": "Skybox"})", "Skybox"},
        {R"({"type": "Camera", "_fieldOfView": "wide"})", "_fieldOfView"},
        {R"({"type": "ParticleEffect", "_settings": {"bursts": 3}})", "bursts"},
        {R"({"type": "Camera", "_targetTexture": "Materials/Red"})", "_targetTexture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        // A new engine and log for each case, so that objects or messages left from the case
        // before cannot decide this one.
        Engine engine;
        testsupport::LogCapture log;
        EXPECT_FALSE(Build(
            engine, std::string(R"({"objects": [{"name": "X", "components": [)") + c.component + "]}]}"));
        EXPECT_TRUE(log.Contains(c.message));
        // A rejected scene must not leave its object behind half built.
        EXPECT_EQ(SceneObject::Find("X"), nullptr);
    }
}

TEST_F(RenderTypesTest, AMaterialImageMustStayInsideTheResourcesFolder) {
    Write("resources/Materials/Escape.json", R"({"type": "Material", "_texture": "../../../etc/passwd"})");
    Engine engine;
    testsupport::LogCapture log;
    // Unlike a missing material, a refused image does not fail the build: the scene loads, the
    // material has no texture, and the log says why.
    ASSERT_TRUE(Build(engine, R"({"objects": [{"name": "X", "components": [
        {"type": "MeshRenderer", "_mesh": "Cube", "_materials": ["Materials/Escape"]}]}]})"));
    MeshRenderer* r = SceneObject::Find("X")->GetComponent<MeshRenderer>();
    EXPECT_EQ(r->SharedMaterial()->MainTexture(), nullptr);
    EXPECT_TRUE(log.Contains("not a path inside the asset folder's resources"));
}
