/*
 * Checks which points, spheres and boxes a camera's view volume takes in, and the camera and
 * bounds arithmetic behind it. A frustum is built from a camera and a target size in pixels, so
 * the tests vary pose, target shape, viewport rect and projection and then probe places just
 * inside or outside the edges. The last tests cover projection to the screen, scale on the camera
 * and the box around a rotated box.
 */
#include "engine/render/Frustum.h"

#include <gtest/gtest.h>

#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace {

using engine::Bounds;
using engine::Frustum;
using engine::RenderCamera;

// Bounds are written as a centre and half sizes, so extents of 1 make a box 2 wide.
struct VisCase {
    const char* what;
    Bounds bounds;
    bool visible;
};

TEST(Frustum, CameraLookingDownZ) {
    RenderCamera cam;  // at the origin, looking along +z, 60° vertical, square target
    cam.nearClip = 0.5f;
    cam.farClip = 100.0f;
    const Frustum f = Frustum::fromCamera(cam, 200, 200);
    // Boxes that only touch the volume count as visible. The one at z = 100.5 spans 99.5 to 101.5
    // and so crosses the far plane at 100, and the one at x = 6.2 begins at 5.2, inside the right
    // edge.
    const VisCase cases[] = {
        {"straight ahead", {{0, 0, 10}, {0.5f, 0.5f, 0.5f}}, true},
        {"behind", {{0, 0, -10}, {0.5f, 0.5f, 0.5f}}, false},
        {"past the far plane", {{0, 0, 120}, {1, 1, 1}}, false},
        {"straddling the far plane", {{0, 0, 100.5f}, {1, 1, 1}}, true},
        {"closer than the near plane", {{0, 0, 0.2f}, {0.1f, 0.1f, 0.1f}}, false},
        {"far to the right", {{20, 0, 10}, {1, 1, 1}}, false},
        {"crossing the right edge", {{6.2f, 0, 10}, {1, 1, 1}}, true},  // edge at x = tan(30°)·10 ≈ 5.77
        {"above", {{0, 9, 10}, {1, 1, 1}}, false},
        {"huge box around the camera", {{0, 0, 0}, {500, 500, 500}}, true},
    };
    for (const VisCase& c : cases) EXPECT_EQ(f.intersects(c.bounds), c.visible) << c.what;
    EXPECT_TRUE(f.contains({0, 0, 50}));
    // Given a point and a radius, the test is for a sphere. From z = -2, radius 1 reaches only z =
    // -1, while radius 3 reaches z = 1, past the near plane at 0.5.
    EXPECT_FALSE(f.intersects({0, 0, -2}, 1.0f));
    EXPECT_TRUE(f.intersects({0, 0, -2}, 3.0f));
}

TEST(Frustum, FollowsTheCameraPoseAndRect) {
    // Turned +90° about y: a positive angle turns clockwise seen from above, so +z becomes +x.
    const RenderCamera cam =
        RenderCamera::at({0, 0, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    const Frustum f = Frustum::fromCamera(cam, 320, 240);
    EXPECT_TRUE(f.contains({10, 0, 0}));
    EXPECT_FALSE(f.contains({0, 0, 10}));
    EXPECT_FALSE(f.contains({-10, 0, 0}));

    // A wide target widens the view sideways only.
    RenderCamera ahead;
    // At depth 10 a square target sees about 5.77 to each side. An aspect of 4 stretches that to
    // about 23.1, which takes in x = 15.
    EXPECT_TRUE(Frustum::fromCamera(ahead, 400, 100).contains({15, 0, 10}));
    EXPECT_FALSE(Frustum::fromCamera(ahead, 100, 100).contains({15, 0, 10}));
    // A narrow viewport rect on a wide target sees as narrowly as its own shape.
    ahead.rect = {0.0f, 0.0f, 0.25f, 1.0f};
    // A quarter of 400 pixels leaves a 100 by 100 view, so the edge is back at about 5.77.
    EXPECT_FALSE(Frustum::fromCamera(ahead, 400, 100).contains({15, 0, 10}));
}

TEST(Frustum, OrthographicTopDown) {
    // Looking straight down, the y axis runs along the view and cannot serve as up, so +z is given
    // instead.
    RenderCamera map = RenderCamera::lookingAt({0, 50, 0}, {0, 0, 0}, {0, 0, 1});
    map.orthographic = true;
    // This is half the height of the view: on a square target 19 is inside and 21 outside.
    map.orthographicSize = 20;
    const Frustum f = Frustum::fromCamera(map, 100, 100);
    EXPECT_TRUE(f.contains({19, 0, -19}));
    EXPECT_FALSE(f.contains({21, 0, 0}));
    // At y = 60 the point is behind the camera, which looks down from y = 50.
    EXPECT_FALSE(f.contains({0, 60, 0}));
}

TEST(RenderCamera, WorldToScreenIsLeftHandedWithTopLeftOrigin) {
    const RenderCamera cam;  // looking along +z
    const glm::vec3 centre = cam.worldToScreen({0, 0, 10}, 200, 100);
    EXPECT_NEAR(centre.x, 100.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 50.0f, 1e-3f);
    // The third component is the distance along the view direction, not a 0 to 1 depth. It goes
    // negative behind the camera, so callers can tell such points apart.
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    const glm::vec3 rightUp = cam.worldToScreen({1, 1, 10}, 200, 100);
    EXPECT_GT(rightUp.x, 100.0f);  // +x is right of centre
    EXPECT_LT(rightUp.y, 50.0f);   // +y is up, screen y grows down
    EXPECT_LT(cam.worldToScreen({0, 0, -5}, 200, 100).z, 0.0f);
}

TEST(RenderCamera, ViewIgnoresScaleOnTheCameraObject) {
    RenderCamera plain = RenderCamera::at({1, 2, 3}, glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0)));
    RenderCamera scaled = plain;
    scaled.world = glm::scale(scaled.world, {3, 3, 3});
    const glm::mat4 a = plain.view(), b = scaled.view();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], 1e-5f);
}

TEST(Bounds, TransformedGrowsToHoldTheRotatedBox) {
    const Bounds unit{{0, 0, 0}, {1, 1, 1}};
    const glm::mat4 m = glm::rotate(glm::translate(glm::mat4(1.0f), {5, 0, 0}), glm::radians(45.0f), {0, 1, 0});
    const Bounds t = unit.transformed(m);
    EXPECT_NEAR(t.center.x, 5.0f, 1e-5f);
    // The corner at (1, 1) in the xz plane turns onto an axis, at distance √2. Height is
    // unaffected by a turn about y.
    EXPECT_NEAR(t.extents.x, std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(t.extents.y, 1.0f, 1e-5f);
    EXPECT_NEAR(t.extents.z, std::sqrt(2.0f), 1e-5f);
}

} // namespace
