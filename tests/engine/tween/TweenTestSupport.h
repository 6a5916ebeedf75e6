#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"

namespace tweentest {

inline void ExpectVec(const engine::Vec3& actual, const engine::Vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// A fresh engine per test, stepped in frames of 1/60 s.
class TweenFixture : public ::testing::Test {
  protected:
    std::vector<std::string> journal;  // before the engine: callbacks may write to it until it goes
    engine::Engine engine;

    /// Steps whole frames covering `seconds`.
    void Run(double seconds) { engine.RunFrames(static_cast<int>(std::lround(seconds * 60.0))); }
    engine::Transform& MakeTransform(const char* name = "Target") {
        return engine::SceneObject::Create(name).GetTransform();
    }
};

}  // namespace tweentest
