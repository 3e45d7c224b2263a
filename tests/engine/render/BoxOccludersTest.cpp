// Which world boxes lie wholly behind a near solid box, seen from the eye.
#include "engine/render/BoxOccluders.h"

#include <gtest/gtest.h>

#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/constants.hpp>

namespace {

using engine::Bounds;
using engine::BoxOccluders;

const Bounds kUnit{glm::vec3(0.0f), glm::vec3(0.5f)};

glm::mat4 placed(const glm::vec3& at, const glm::vec3& size, float yawDegrees = 0.0f) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
    m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0, 1, 0));
    return glm::scale(m, size);
}

Bounds box(const glm::vec3& center, const glm::vec3& size) { return {center, size * 0.5f}; }

// A wall 10 wide, 6 high and 1 deep, 10 ahead of the eye at the origin looking along +z.
BoxOccluders wall(float yawDegrees = 0.0f) {
    BoxOccluders o;
    o.begin(glm::vec3(0.0f), {0, 0, 1}, 0.3f);
    o.offer(kUnit, placed({0, 0, 10}, {10, 6, 1}, yawDegrees), 0);
    o.select();
    return o;
}

TEST(BoxOccluders, HidesOnlyBoxesWhollyInTheWallsShadow) {
    const BoxOccluders o = wall();
    ASSERT_EQ(o.size(), 1u);
    struct Case {
        const char* what;
        Bounds b;
        bool hidden;
    } cases[] = {
        {"right behind the middle", box({0, 0, 20}, {2, 2, 2}), true},
        {"far behind, large but inside the shadow", box({0, 0, 60}, {30, 20, 4}), true},
        {"behind, its top above the shadow", box({0, 4, 20}, {2, 6, 2}), false},
        {"behind, beside the wall", box({12, 0, 20}, {2, 2, 2}), false},
        {"in front of the wall", box({0, 0, 5}, {1, 1, 1}), false},
        {"against the wall's back face", box({0, 0, 10.55f}, {2, 2, 0.1f}), true},
        {"inside the wall, past the margin behind its front face", box({0, 0, 9.7f}, {1, 1, 0.1f}), true},
        {"inside the wall, within the margin of its front face", box({0, 0, 9.52f}, {1, 1, 0.02f}), false},
        {"around the eye", box({0, 0, 0}, {1, 1, 1}), false},
    };
    for (const Case& c : cases) EXPECT_EQ(o.hides(c.b, 1), c.hidden) << c.what;
    EXPECT_FALSE(o.hides(box({0, 0, 20}, {2, 2, 2}), 0)) << "a box never hides what it is itself";
}

TEST(BoxOccluders, ATurnedWallCastsItsShadowTurned) {
    // Turned 60 degrees about y, the wall runs from near on the right to far on the left: a box straight behind
    // its middle stays hidden, one off to the left is seen past its far end.
    const BoxOccluders o = wall(60.0f);
    EXPECT_TRUE(o.hides(box({0, 0, 20}, {1, 1, 1}), 1));
    EXPECT_FALSE(o.hides(box({-8, 0, 20}, {1, 1, 1}), 1));
}

TEST(BoxOccludersOffer, PassesOverBoxesItCannotTrust) {
    struct Case {
        const char* what;
        glm::mat4 model;
    } cases[] = {
        {"reaching the near plane", placed({0, 0, 0.6f}, {10, 6, 0.5f})},
        {"around the eye", placed({0, 0, 0}, {10, 6, 10})},
        {"partly behind the eye", placed({0, 0, 2}, {1, 1, 6})},
        {"mirrored", placed({0, 0, 10}, {-10, 6, 1})},
        {"thinner than the margin", placed({0, 0, 10}, {10, 6, 0.05f})},
    };
    for (const Case& c : cases) {
        BoxOccluders o;
        o.begin(glm::vec3(0.0f), {0, 0, 1}, 0.3f);
        o.offer(kUnit, c.model, 0);
        o.select();
        EXPECT_EQ(o.size(), 0u) << c.what;
    }
}

TEST(BoxOccludersOffer, KeepsTheLargestAsSeenFromTheEye) {
    BoxOccluders o;
    o.begin(glm::vec3(0.0f), {0, 0, 1}, 0.3f);
    // Many small far posts, then one near wall offered last.
    const int posts = int(BoxOccluders::kMaxOccluders) + 4;
    for (int i = 0; i < posts; ++i) o.offer(kUnit, placed({float(i) * 3.0f - 30.0f, 0, 80}, {1, 1, 1}), i);
    o.offer(kUnit, placed({0, 0, 10}, {10, 6, 1}), posts);
    o.select();
    EXPECT_EQ(o.size(), BoxOccluders::kMaxOccluders);
    EXPECT_TRUE(o.hides(box({0, 0, 20}, {2, 2, 2}), 0)) << "the wall is among those kept";
}

} // namespace
