#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/Expectations.h"

namespace tweentest {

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
