// Makes the skin pictures and the skin models of the windows from the game's own hand and ball:
//   render-skins [ASSET_DIR]        (default: assets)
// It copies hand skin n (RightHand's HandModel/HandSkins/Skin (n)) with ball skin n on its palm
// (Ball's BallModels/Skin (n), without its collider) into the template UI/HandSkinModels, which
// the skin display turns at run time, and renders each of them off screen into
// resources/Skins/Skin<n>.png, the square picture of the skin catalogue. Run it again whenever a
// hand or ball skin changes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/SceneWriter.h"
#include "engine/assets/Template.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/core/LayerNo.h"

namespace fs = std::filesystem;

namespace {

constexpr int PICTURE = 256;
// Pictures are rendered at 512 x 512 and averaged down to 256. The render target and Downsample
// both take their size from this, so they stay in step.
constexpr int SUPERSAMPLE = 2;

// The layer is set on each object separately, so the whole tree must be walked or the camera's
// culling mask would drop the parts.
void SetLayerRecursively(engine::SceneObject& o, int layer) {
    o.SetLayer(layer);
    for (engine::Transform* child : o.GetTransform().Children())
        SetLayerRecursively(child->GetSceneObject(), layer);
}

// Destroys at once, because the models are written to the template before any frame has run.
void RemoveColliders(engine::SceneObject& o) {
    for (engine::Collider* c : o.GetComponentsInChildren<engine::Collider>(true))
        engine::DestroyImmediate(*c);
}

// Averages SUPERSAMPLE x SUPERSAMPLE blocks and turns the rows top first (PNG order).
std::vector<std::uint8_t> Downsample(const std::vector<std::uint8_t>& big, int bigSize) {
    // Expects bigSize * bigSize RGBA pixels and does not check it; main tests for an empty read
    // before calling.
    const int size = bigSize / SUPERSAMPLE;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < SUPERSAMPLE; ++sy)
                for (int sx = 0; sx < SUPERSAMPLE; ++sx) {
                    const std::size_t i =
                        (static_cast<std::size_t>(y * SUPERSAMPLE + sy) * bigSize + x * SUPERSAMPLE + sx) * 4;
                    const float a = big[i + 3] / 255.0f;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += big[i + c] * a;  // weighted by coverage, so edges do not darken
                    sum[3] += a;
                }
            // Row 0 of the source is the bottom of the image, so with a size of 256 it lands in
            // row 255.
            const std::size_t o = (static_cast<std::size_t>(size - 1 - y) * size + x) * 4;
            // Dividing by the summed alpha restores straight colour: one opaque pixel of 200 among
            // three clear ones gives 200 with alpha 64, not a dark 50. A fully clear block would
            // divide by zero, so it becomes 0.
            for (int c = 0; c < 3; ++c)
                out[o + c] = static_cast<std::uint8_t>(sum[3] > 0 ? std::lround(sum[c] / sum[3]) : 0);
            out[o + 3] =
                static_cast<std::uint8_t>(std::lround(sum[3] / (SUPERSAMPLE * SUPERSAMPLE) * 255.0f));
        }
    return out;
}

}  // namespace

// Works in two halves: it builds the models and saves them as a template, then photographs those
// same models. A missing window, template or child path ends the run before anything is written,
// while a failed picture is counted and the rest still go on.
int main(int argc, char** argv) {
    const fs::path assets = fs::absolute(argc > 1 ? argv[1] : "assets");
    engine::WindowSettings settings;
    // The window only supplies a GL context; the pictures are drawn into a render texture, so its
    // size does not affect them.
    settings.width = 64;
    settings.height = 64;
    settings.offscreen = true;
    settings.resizable = false;
    std::string error;
    auto window = engine::Window::Open(settings, error);
    if (!window) {
        std::fprintf(stderr, "render-skins: no GL context: %s\n", error.c_str());
        return 1;
    }
    // Declared after the window, so it is destroyed first, while the GL context still exists.
    engine::Engine engine;
    engine.GetSystem<engine::AssetDatabase>().SetRoot(assets.string());
    engine::RenderSettings::SetFog(false);

    auto handTemplate = engine::Template::Load("RightHand");
    auto ballTemplate = engine::Template::Load("Ball");
    if (!handTemplate || !ballTemplate) {
        std::fprintf(stderr, "render-skins: the RightHand or Ball template does not load from %s\n",
                     assets.string().c_str());
        return 1;
    }
    engine::SceneObject* hand = engine::Instantiate(*handTemplate);
    engine::SceneObject* ball = engine::Instantiate(*ballTemplate);
    // A failed instantiation turns into null here, so the single test below covers both the
    // objects and their children.
    engine::Transform* handSkins = hand ? hand->GetTransform().Find("HandModel/HandSkins") : nullptr;
    engine::Transform* ballSkins = ball ? ball->GetTransform().Find("BallModels") : nullptr;
    engine::Transform* palm = hand ? hand->GetTransform().Find("GrabbedBallPos") : nullptr;
    if (!handSkins || !ballSkins || !palm) {
        std::fprintf(stderr,
                     "render-skins: the hand has no HandModel/HandSkins or GrabbedBallPos, or the ball "
                     "no BallModels\n");
        return 1;
    }

    // One model per skin: the hand's parts with the ball of the same index on the palm.
    engine::SceneObject& models = engine::SceneObject::Create("HandSkinModels");
    // The hand skins decide how many models and pictures there are. A hand with no ball of the
    // same index is kept empty-handed, and surplus balls are ignored.
    const int count = handSkins->ChildCount();
    for (int i = 0; i < count; ++i) {
        engine::SceneObject& skin = engine::SceneObject::Create("Skin (" + std::to_string(i) + ")");
        skin.GetTransform().SetParent(&models.GetTransform(), false);
        // Copies the parts rather than the skin object holding them, so they hang directly under
        // the new root and that object's own active state is left behind.
        for (engine::Transform* part : handSkins->GetChild(i)->Children())
            engine::Instantiate(part->GetSceneObject(), &skin.GetTransform());
        if (i < ballSkins->ChildCount()) {
            engine::SceneObject* b =
                engine::Instantiate(ballSkins->GetChild(i)->GetSceneObject(), &skin.GetTransform());
            b->SetName("Ball");
            // The ball skin is copied whole, including its active flag, so it has to be switched
            // on here.
            b->SetActive(true);
            // The palm's position is relative to the hand's root and is reused relative to this
            // skin's root.
            b->GetTransform().SetLocalPosition(palm->LocalPosition());
            RemoveColliders(*b);
        }
    }
    // handSkins, ballSkins and palm point into these two objects and must not be used from here
    // on.
    engine::DestroyImmediate(*hand);
    engine::DestroyImmediate(*ball);
    // Done before saving, so the layer is stored in the template too.
    SetLayerRecursively(models, game::LayerNo::RENDER_TEXTURE_TARGET);

    const fs::path templatePath = assets / "templates/UI/HandSkinModels.template.json";
    // Saved before the picture loop switches models on and off, so that switching never reaches
    // the file. The temporary stream closes at the end of this statement.
    std::ofstream(templatePath, std::ios::trunc) << "// Made by tools/render-skins from RightHand and Ball: "
                                                    "child n is hand skin n holding ball skin n.\n"
                                                 << engine::SceneWriter::WriteTemplate(models);
    std::printf("wrote %s\n", templatePath.string().c_str());

    // The same framing as the skin display: from above and in front of the fingers.
    engine::SceneObject& cameraObject = engine::SceneObject::Create("Camera");
    cameraObject.GetTransform().SetPosition({0.6f, 1.4f, -1.3f});
    // The camera is about 1.9 units from this point; at 30 degrees that frames roughly one unit,
    // so a much larger model would be cropped.
    cameraObject.GetTransform().LookAt({0.02f, 0.16f, 0.02f});
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetFieldOfView(30.0f);
    camera.SetNearClipPlane(0.05f);
    camera.SetFarClipPlane(20.0f);
    camera.SetClearFlags(engine::CameraClear::SolidColor);
    // Zero alpha keeps the area around the hand transparent, and Downsample relies on that alpha
    // as its coverage.
    camera.SetBackgroundColor(engine::Rgba(0, 0, 0, 0));
    // The mask holds one bit per layer, so this draws the models' layer alone.
    camera.SetCullingMask(1u << game::LayerNo::RENDER_TEXTURE_TARGET);
    auto target = std::make_shared<engine::RenderTexture>(PICTURE * SUPERSAMPLE, PICTURE * SUPERSAMPLE, 24);
    camera.SetTargetTexture(target);
    engine::SceneObject& light = engine::SceneObject::Create("Light");
    light.GetTransform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    light.AddComponent<engine::Light>();

    fs::create_directories(assets / "resources/Skins");
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        // All models stand in the same place, so exactly one may be active for each picture.
        for (int j = 0; j < count; ++j)
            models.GetTransform().GetChild(j)->GetSceneObject().SetActive(j == i);
        // Renders the frame into the target, so it has to come after the switching and before the
        // pixels are read.
        engine.Step();
        std::vector<std::uint8_t> pixels;
        target->ReadPixels(pixels);
        const fs::path file = assets / ("resources/Skins/Skin" + std::to_string(i) + ".png");
        // The empty test comes first, so Downsample never indexes into a buffer without pixels.
        if (pixels.empty() ||
            !engine::WritePng(file.string(), PICTURE, PICTURE, Downsample(pixels, PICTURE * SUPERSAMPLE))) {
            std::fprintf(stderr, "render-skins: cannot render or write %s\n", file.string().c_str());
            ++failed;
            continue;
        }
        std::printf("wrote %s\n", file.string().c_str());
    }
    return failed ? 1 : 0;
}
