#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Resources.h"
#include "engine/math/Quat.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/TempAssets.h"

namespace animtest {

/// Clips shared by the tests: constant poses of the left arm and leg (turns about x), a swing
/// of the arm from 0 to 120 degrees over 0.5 s, and a pose the upper body layer plays.
inline constexpr const char* STILL_CLIP =
    R"({"type": "AnimationClip", "_length": 1, "_loop": true, "_curves": [
    {"Path": "Hips/Spine/ArmL", "Rotation": [{"Time": 0, "Value": [0, 0, 0]}]},
    {"Path": "Hips/LegL", "Rotation": [{"Time": 0, "Value": [0, 0, 0]}]}]})";
inline constexpr const char* RUN_CLIP = R"({"type": "AnimationClip", "_length": 1, "_loop": true, "_curves": [
    {"Path": "Hips/Spine/ArmL", "Rotation": [{"Time": 0, "Value": [90, 0, 0]}]},
    {"Path": "Hips/LegL", "Rotation": [{"Time": 0, "Value": [90, 0, 0]}]}]})";
inline constexpr const char* SWING_CLIP = R"({"type": "AnimationClip", "_length": 0.5, "_curves": [
    {"Path": "Hips/Spine/ArmL", "Rotation": [{"Time": 0, "Value": [0, 0, 0]}, {"Time": 0.5, "Value": [120, 0, 0]}]}]})";
inline constexpr const char* WAVE_CLIP =
    R"({"type": "AnimationClip", "_length": 1, "_loop": true, "_curves": [
    {"Path": "Hips/Spine/ArmL", "Rotation": [{"Time": 0, "Value": [-45, 0, 0]}]},
    {"Path": "Hips/LegL", "Rotation": [{"Time": 0, "Value": [-45, 0, 0]}]}]})";

inline engine::Transform& Part(engine::Animator& animator, const char* path) {
    engine::Transform* t = animator.GetTransform().Find(path);
    if (!t) throw std::runtime_error(std::string("the figure has no ") + path);
    return *t;
}
/// The turn about x of a transform's local rotation, in degrees within (-180, 180]; NaN when
/// it also turns about another axis.
inline float TurnX(engine::Animator& animator, const char* path) {
    engine::Quat q = Part(animator, path).LocalRotation();
    if (q.w < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
    if (std::fabs(q.y) > 1e-5f || std::fabs(q.z) > 1e-5f) return std::nanf("");
    return 2.0f * std::atan2(q.x, q.w) * 180.0f / 3.14159265358979f;
}

/// A content folder with the shared clips, an engine reading it, and the figure the clips
/// animate:
///   Figure / Hips / Spine / {Head, ArmL / HandL, ArmR}
///                 / LegL, LegR
class AnimFixture : public ::testing::Test {
  protected:
    AnimFixture() {
        Write("resources/Anim/Still.json", STILL_CLIP);
        Write("resources/Anim/Run.json", RUN_CLIP);
        Write("resources/Anim/Swing.json", SWING_CLIP);
        Write("resources/Anim/Wave.json", WAVE_CLIP);
        // Figures live in templates; the checker still wants a scene list, even an empty one.
        Write("resources/SceneList.json", R"({"type": "SceneList", "_scenes": []})");
        db.SetRoot(files.Dir());
    }

    void Write(const std::string& relative, const std::string& text) { files.Write(relative, text); }

    /// Writes a controller file and loads it (empty when it is faulty).
    std::shared_ptr<const engine::AnimatorController> Controller(const std::string& name,
                                                                 const std::string& json) {
        Write("resources/" + name + ".json", json);
        return engine::Resources::Load<engine::AnimatorController>(name);
    }

    static engine::SceneObject& Child(engine::SceneObject& parent, const char* name) {
        engine::SceneObject& o = engine::SceneObject::Create(name);
        o.GetTransform().SetParent(&parent.GetTransform(), false);
        return o;
    }

    engine::SceneObject& MakeFigure(const char* name = "Figure") {
        engine::SceneObject& root = engine::SceneObject::Create(name);
        engine::SceneObject& hips = Child(root, "Hips");
        engine::SceneObject& spine = Child(hips, "Spine");
        Child(spine, "Head");
        Child(Child(spine, "ArmL"), "HandL");
        Child(spine, "ArmR");
        Child(hips, "LegL");
        Child(hips, "LegR");
        return root;
    }

    /// A figure playing the controller written as `json`.
    engine::Animator& Animate(const std::string& json, const char* name = "Figure") {
        auto controller = Controller("Anim/Test", json);
        EXPECT_TRUE(controller) << "the test controller does not load";
        engine::SceneObject& figure = MakeFigure(name);
        auto& animator = figure.AddComponent<engine::Animator>();
        animator.SetController(controller);
        return animator;
    }

    testsupport::TempAssets files;
    engine::Engine engine;
    engine::AssetDatabase& db = engine.GetSystem<engine::AssetDatabase>();
};

inline constexpr const char* ARM = "Hips/Spine/ArmL";
inline constexpr const char* LEG = "Hips/LegL";
/// Rotations are compared to a hundredth of a degree.
inline constexpr float DEGREES = 0.01f;

}  // namespace animtest
