#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"

namespace testsupport {

/// Whether x, y and z of `got` are each within `tolerance` of `want`:
/// `EXPECT_TRUE(Near(transform.Position(), {0, 1, 0}))`.
inline ::testing::AssertionResult Near(const engine::Vec3& got, const engine::Vec3& want,
                                       float tolerance = 1e-4f) {
    if (std::fabs(got.x - want.x) <= tolerance && std::fabs(got.y - want.y) <= tolerance &&
        std::fabs(got.z - want.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << got.x << ", " << got.y << ", " << got.z << ") is not within " << tolerance << " of ("
           << want.x << ", " << want.y << ", " << want.z << ")";
}

/// Whether the red, green and blue of `got` are each within `tolerance` of `want` (alpha is not
/// compared): pixels read back from a picture against the colour a player should see.
inline ::testing::AssertionResult Near(const engine::Rgba& got, const engine::Rgba& want,
                                       float tolerance = 0.02f) {
    if (std::fabs(got.r - want.r) <= tolerance && std::fabs(got.g - want.g) <= tolerance &&
        std::fabs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "colour (" << got.r << ", " << got.g << ", " << got.b << ") is not within " << tolerance
           << " of (" << want.r << ", " << want.g << ", " << want.b << ")";
}

}  // namespace testsupport
