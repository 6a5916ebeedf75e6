// Shadows from the scene's light, as a player judges a ball's flight by its shadow on the ground.
#include <gtest/gtest.h>

#include "tests/support/OffscreenPictureTest.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace {

const Rgba GREY(0.8f, 0.8f, 0.8f);

float Brightness(const Rgba& c) {
    return (c.r + c.g + c.b) / 3.0f;
}

// A grey ground under the game's sun, seen from a little above eye height.
class ShadowPictureTest : public testsupport::OffscreenPictureTest<270, 480> {
  protected:
    void SetUp() override {
        OffscreenPictureTest::SetUp();
        RenderSettings::SetFog(false);
        SceneObject& c = SceneObject::Create("Main Camera");
        c.GetTransform().SetPosition({0, 3, -4});
        c.GetTransform().LookAt(Vec3(0, 0, 4));
        cam = &c.AddComponent<Camera>();
        cam->SetClearFlags(CameraClear::SolidColor);
        cam->SetBackgroundColor({0.5f, 0.7f, 1, 1});
        SceneObject& s = SceneObject::Create("Sun");
        s.GetTransform().SetEulerAngles({50, -30, 0});
        sun = &s.AddComponent<Light>();
        sun->SetShadowStrength(1.0f);
        Shape(PrimitiveType::Plane, {0, 0, 0}, 10.0f);
    }

    MeshRenderer& Shape(PrimitiveType type, Vec3 position, float scale, ShaderKind shader = ShaderKind::Lit,
                        Rgba color = GREY) {
        SceneObject& o = SceneObject::Create("Shape");
        o.GetTransform().SetPosition(position);
        o.GetTransform().SetLocalScale(Vec3::One() * scale);
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        r.SetMesh(type);
        r.SetSharedMaterial(std::make_shared<Material>(shader, color));
        return r;
    }

    /// Where the light projects a point onto the horizontal surface at height `y`.
    Vec3 Projected(Vec3 point, float y) const {
        Vec3 d = sun->GetTransform().Forward();
        return point + d * ((y - point.y) / d.y);
    }

    /// The frame's brightness at a world point.
    float At(const std::vector<std::uint8_t>& px, Vec3 world) const {
        Vec3 s = cam->WorldToScreenPoint(world);
        return Brightness(OffscreenPictureTest::At(px, static_cast<int>(std::lround(s.x)),
                                                   static_cast<int>(std::lround(s.y))));
    }

    Engine engine;
    Camera* cam = nullptr;
    Light* sun = nullptr;
};

TEST_F(ShadowPictureTest, ABallCastsADarkSpotWhereTheLightProjectsItUnlessItMayNot) {
    const Vec3 ball(0, 1.5f, 3);
    const Vec3 spot = Projected(ball, 0);
    // Beside the spot (across the light's way) and well clear of the ball's shadow.
    const Vec3 beside = spot + Vec3(1.6f, 0, 0);
    struct Case {
        const char* name;
        float strength;
        bool casts;
        ShaderKind shader;
        float darkestShare, lightestShare;  // spot brightness as a share of the lit ground
    };
    const Case cases[] = {
        {"full strength", 1.0f, true, ShaderKind::Lit, 0.0f, 0.7f},
        {"half strength", 0.5f, true, ShaderKind::Lit, 0.7f, 0.88f},
        {"strength 0", 0.0f, true, ShaderKind::Lit, 0.98f, 1.02f},
        {"casting off", 1.0f, false, ShaderKind::Lit, 0.98f, 1.02f},
        {"an unlit ball (effects, markers)", 1.0f, true, ShaderKind::Unlit, 0.98f, 1.02f},
    };
    MeshRenderer& r = Shape(PrimitiveType::Sphere, ball, 1.0f, ShaderKind::Lit, Rgba(0.9f, 0.3f, 0.2f));
    float lit = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sun->SetShadowStrength(c.strength);
        r.SetCastShadows(c.casts);
        r.GetMaterial().SetShader(c.shader);
        engine.Step();
        const std::vector<std::uint8_t> px = ReadFrame();
        Keep(px, std::string("shadow-ball-") + c.name);
        if (lit == 0.0f) lit = At(px, beside);
        EXPECT_NEAR(At(px, beside), lit, 0.01f) << "the ground beside the shadow stays lit";
        const float share = At(px, spot) / lit;
        EXPECT_GE(share, c.darkestShare);
        EXPECT_LE(share, c.lightestShare);
    }
}

TEST_F(ShadowPictureTest, AQuadFacingTheLightCastsAlsoWhenMirrored) {
    const Vec3 centre(0, 1.5f, 3);
    const Vec3 spot = Projected(centre, 0);
    MeshRenderer& quad = Shape(PrimitiveType::Quad, centre, 1.0f);
    quad.GetTransform().SetRotation(sun->GetTransform().Rotation());  // its front towards the light
    for (Vec3 scale : {Vec3(1.2f, 1.2f, 1), Vec3(-1.2f, 1.2f, 1)}) {
        SCOPED_TRACE(scale.x < 0 ? "mirrored" : "plain");
        quad.GetTransform().SetLocalScale(scale);
        engine.Step();
        std::vector<std::uint8_t> px = ReadFrame();
        EXPECT_LT(At(px, spot), 0.7f * At(px, spot + Vec3(2.0f, 0, 0)));
    }
}

TEST_F(ShadowPictureTest, ABallShadesABoxBelowIt) {
    const Vec3 box(1.5f, 0.5f, 6);
    Shape(PrimitiveType::Cube, box, 1.0f, ShaderKind::Lit, Rgba(0.3f, 0.5f, 0.9f));
    const Vec3 top = box + Vec3(0, 0.5f, 0);
    Shape(PrimitiveType::Sphere, Projected(top, 1.8f), 0.4f);  // its shadow falls on the top's centre
    engine.Step();
    std::vector<std::uint8_t> px = ReadFrame();
    Keep(px, "shadow-box");
    EXPECT_LT(At(px, top), 0.75f * At(px, top + Vec3(0.35f, 0, -0.35f)));
}

TEST_F(ShadowPictureTest, TheShadowOfABoxStartsRightAtItsFoot) {
    // Seen from close by, so a few hundredths of a unit are pixels apart. The light falls towards
    // -x and +z: the ground just left of the box is in its shadow.
    const Vec3 box(1.5f, 0.5f, 6);
    Shape(PrimitiveType::Cube, box, 1.0f, ShaderKind::Lit, Rgba(0.3f, 0.5f, 0.9f));
    const Vec3 foot = box + Vec3(-0.5f, -0.5f, 0);  // the middle of the left face's bottom edge
    cam->GetTransform().SetPosition(foot + Vec3(-0.6f, 1.2f, -1.6f));
    cam->GetTransform().LookAt(foot);
    engine.Step();
    std::vector<std::uint8_t> px = ReadFrame();
    Keep(px, "shadow-foot");
    const float ground = At(px, foot + Vec3(-1.0f, 0, -0.8f));
    // Left of the edge and along it; near the front corner the light passes close under the box,
    // which is where a shadow pushed away from its caster comes loose first.
    for (Vec3 offset :
         {Vec3(-0.03f, 0, -0.35f), Vec3(-0.03f, 0, 0), Vec3(-0.1f, 0, 0), Vec3(-0.03f, 0, 0.35f)}) {
        SCOPED_TRACE("at " + std::to_string(offset.x) + ", " + std::to_string(offset.z) + " from the foot");
        EXPECT_LT(At(px, foot + offset), 0.65f * ground) << "a lit gap between box and shadow";
    }
}

TEST_F(ShadowPictureTest, ASmallBallFifteenUnitsAwayStillCastsAClearSpot) {
    cam->GetTransform().SetPosition({0, 8, 0});
    cam->GetTransform().LookAt(Vec3(0, 0, 15));
    const Vec3 ball(0.5f, 1.0f, 15);
    Shape(PrimitiveType::Sphere, ball, 0.4f, ShaderKind::Lit, Rgba(1, 0.6f, 0.1f));  // radius 0.2
    engine.Step();
    std::vector<std::uint8_t> px = ReadFrame();
    Keep(px, "shadow-far-ball");
    const Vec3 spot = Projected(ball, 0);
    // Dark right to its middle: a coarse map would blur so small a shadow into a faint smudge.
    EXPECT_LT(At(px, spot), 0.62f * At(px, spot + Vec3(0.8f, 0, 0)));
}

TEST_F(ShadowPictureTest, WhatIsOutOfViewCastsOnlyWhenItsShadowReachesTheView) {
    RenderSystem& rs = engine.GetSystem<RenderSystem>();
    engine.Step();
    ASSERT_EQ(rs.Stats().shadowDrawCalls, 1) << "the ground alone";
    // A ball behind the camera shades nothing the camera sees: not drawn into the map.
    Shape(PrimitiveType::Sphere, {0, 1, -8}, 1.0f);
    engine.Step();
    EXPECT_EQ(rs.Stats().shadowDrawCalls, 1);
    // A ball high in its arc, above the top of the view: its shadow on the ground is in view, and
    // is how the player sees where it comes down.
    const Vec3 spot(1.5f, 0, 6);
    const Vec3 ball = spot - sun->GetTransform().Forward() * (8.0f / -sun->GetTransform().Forward().y);
    Shape(PrimitiveType::Sphere, ball, 1.0f);
    engine.Step();
    EXPECT_EQ(rs.Stats().shadowDrawCalls, 2);
    std::vector<std::uint8_t> px = ReadFrame();
    Keep(px, "shadow-ball-out-of-view");
    ASSERT_GT(cam->WorldToScreenPoint(ball - Vec3(0, 0.5f, 0)).y, window->Height() + 4.0f)
        << "the ball is in view";
    EXPECT_LT(At(px, spot), 0.7f * At(px, spot + Vec3(-1.5f, 0, -1.0f)));
}

TEST_F(ShadowPictureTest, TheLitGroundIsEvenAtEveryAngleOfTheLight) {
    // Nothing but the ground, which casts into the map as well: any speckle or stripe on it is
    // the surface shading itself.
    struct Angle {
        float elevation, heading;
    };
    for (Angle a : {Angle{12, -30}, Angle{30, 60}, Angle{50, -30}, Angle{70, 170}, Angle{89, 0}}) {
        SCOPED_TRACE("light " + std::to_string(a.elevation) + " degrees up, heading " +
                     std::to_string(a.heading));
        sun->GetTransform().SetEulerAngles({a.elevation, a.heading, 0});
        engine.Step();
        std::vector<std::uint8_t> px = ReadFrame();
        // The ground fills the frame below the horizon (the view's middle row is well below it).
        float lo = 1.0f, hi = 0.0f;
        for (int y = 0; y < window->Height() / 2; y += 2)
            for (int x = 0; x < window->Width(); x += 2) {
                float b = Brightness(OffscreenPictureTest::At(px, x, y));
                lo = std::min(lo, b);
                hi = std::max(hi, b);
            }
        EXPECT_LE(hi - lo, 2.5f / 255.0f) << "brightness from " << lo << " to " << hi;
    }
}

}  // namespace
