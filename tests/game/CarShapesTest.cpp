// The shared car drawing: where its wheels stand, the parts a controller drives, and lamps that show their light.
#include <gtest/gtest.h>

#include "content/CarShapes.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Lamp.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace {

// Builds the shared car drawing under a bare object and checks what the controllers and the
// renderer rely on. The first test compares the parts' positions and world bounds with the sizes
// asked for, the second compares the meshes and colours of two cars, and the third switches a
// brake light and runs a frame to see its glass follow. The world is emptied around each test, so
// no car meets another's objects.
struct CarShapesTest : ::testing::Test {
    void SetUp() override { World::reset(); }
    void TearDown() override { World::reset(); }
};

TEST_F(CarShapesTest, WheelsStandOnTheGroundAtTheirCorners) {
    content::CarShape shape;
    shape.wheelRadius = 0.35f;
    shape.track = 1.5f;
    shape.wheelBase = 2.8f;
    GameObject* car = GameObject::Create("Car");
    content::CarShapeParts parts = content::build_car_shape(car->transform(), shape);
    // The order is right front, left front, right rear, left rear. Each place comes from the
    // shape: half the track of 1.5 across, the wheel radius up, half the wheel base of 2.8 along.
    const Vector3 expected[4] = {{0.75f, 0.35f, 1.4f}, {-0.75f, 0.35f, 1.4f}, {0.75f, 0.35f, -1.4f},
                                 {-0.75f, 0.35f, -1.4f}};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(parts.wheels[size_t(i)], nullptr);
        EXPECT_EQ(parts.wheels[size_t(i)]->localPosition(), expected[i]) << i;
        EXPECT_EQ(parts.wheels[size_t(i)]->parent(), car->transform());
        // The wheel's box reaches the ground and no lower.
        Bounds b = parts.wheels[size_t(i)]->gameObject()->GetComponent<MeshRenderer>()->worldBounds();
        EXPECT_NEAR(b.min().y, 0.0f, 1e-3f) << i;
    }
    ASSERT_NE(parts.steeringWheel, nullptr);
    EXPECT_GT(parts.steeringWheel->localPosition().y, shape.bodyLift + shape.bodyHeight);
    // The body's underside keeps its lift; the cabin sits on the body.
    Bounds body = parts.body->gameObject()->GetComponent<MeshRenderer>()->worldBounds();
    EXPECT_NEAR(body.min().y, shape.bodyLift, 1e-3f);
    Bounds cabin = parts.cabin->gameObject()->GetComponent<MeshRenderer>()->worldBounds();
    EXPECT_NEAR(cabin.min().y, body.max().y, 1e-3f);
}

TEST_F(CarShapesTest, CarsOfOneSizeShareTheirMeshes) {
    content::CarShape shape;
    content::CarShapeParts a = content::build_car_shape(GameObject::Create("A")->transform(), shape);
    // Only the paint changes between the two cars, so the meshes must stay shared and the colour
    // must be kept on the renderer, not in the mesh.
    shape.paint = Color::cyan();
    content::CarShapeParts b = content::build_car_shape(GameObject::Create("B")->transform(), shape);
    auto mesh = [](Transform* t) { return t->gameObject()->GetComponent<MeshRenderer>()->mesh; };
    // Different corners are compared on purpose: all wheels of one size use a single mesh,
    // whichever side they stand on.
    EXPECT_EQ(mesh(a.wheels[0]), mesh(b.wheels[3]));
    EXPECT_EQ(mesh(a.body), mesh(b.body));
    EXPECT_NE(a.body->gameObject()->GetComponent<MeshRenderer>()->color,
              b.body->gameObject()->GetComponent<MeshRenderer>()->color);
}

TEST_F(CarShapesTest, LampGlassShowsItsLightsIntensity) {
    content::CarShapeParts parts = content::build_car_shape(GameObject::Create("Car")->transform(), {});
    Light* brake = parts.brakeLights[0];
    ASSERT_NE(brake, nullptr);
    auto* lamp = brake->gameObject()->GetComponent<Lamp>();
    auto* glass = brake->gameObject()->GetComponent<MeshRenderer>();
    struct Case {
        bool on;
        float intensity;
        float glow;
    };
    // The glow is the intensity divided by 8 and held at 1: 4 gives 0.5, and 20 gives no more than
    // 8 does. A light switched off shows no glow whatever its intensity.
    const Case cases[] = {{false, 0, 0}, {true, 4, 0.5f}, {true, 8, 1}, {true, 20, 1}, {false, 8, 0}};
    for (const Case& c : cases) {
        brake->enabled = c.on;
        brake->intensity = c.intensity;
        // The lamp reads its light while the world runs, so the glass changes only after a frame.
        World::get().frame(0.02f);
        EXPECT_FLOAT_EQ(lamp->glow(), c.glow) << c.intensity;
        EXPECT_EQ(glass->color, Color::Lerp(lamp->offColor, lamp->onColor, c.glow)) << c.intensity;
    }
}

} // namespace
