/*
 * Checks that engine rotations, matrices and colours keep their meaning when converted to glm. The
 * same pose is built once through a converted matrix and once through a converted quaternion, and
 * the two camera matrices must agree.
 */
#include "engine/render/MathConvert.h"
#include "engine/render/RenderCamera.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace {

TEST(MathConvert, EngineRotationsAndMatricesMeanTheSameToTheCamera) {
    // Turning +90° about y faces the camera along +x in the game's convention.
    const engine::RenderCamera cam =
        engine::RenderCamera::at({0, 0, 0}, engine::toGlm(engine::Quaternion::Euler(0, 90, 0)));
    EXPECT_NEAR(glm::distance(cam.forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);

    // Three different angles make a mistake in axis order or sign show, which a turn about one
    // axis could hide.
    const engine::Quaternion q = engine::Quaternion::Euler(10, 20, 30);
    const engine::Matrix4x4 trs = engine::Matrix4x4::TRS({1, 2, 3}, q, {1, 1, 1});
    engine::RenderCamera fromMatrix;
    fromMatrix.world = engine::toGlm(trs);
    const engine::RenderCamera fromPose = engine::RenderCamera::at({1, 2, 3}, engine::toGlm(q));
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(fromMatrix.world[c][r], fromPose.world[c][r], 1e-5f) << c << r;
    EXPECT_EQ(engine::toGlm(engine::Color::red()), glm::vec4(1, 0, 0, 1));
}

} // namespace
