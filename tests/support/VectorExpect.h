#pragma once
// Component-wise closeness of vectors, with the component named on failure.
#include <gtest/gtest.h>

#include "engine/core/Types.h"

namespace testsupport {

inline void ExpectNear(const engine::Vec3& actual, const engine::Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

}  // namespace testsupport
