#pragma once
// The drawing of a motorbike from a few dimensions and colours: frame, tank, seat, handlebar with grips, foot
// rests, spoked wheels and a brake lamp. Shared by the player's bike and the traffic bikes.
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
class Light;
} // namespace engine

namespace content {

// Lengths in metres; the bike's root stands on the ground midway between the wheels, facing +z.
struct BikeShape {
    float wheelRadius = 0.32f;
    float wheelWidth = 0.12f;
    float wheelBase = 1.5f;        // front axle to back axle
    float barHeight = 1.05f;       // handlebar above the ground
    float barWidth = 0.7f;         // grip to grip
    int spokes = 6;
    engine::Color paint = engine::Color::rgba8(180, 30, 30);
    engine::Color frame = engine::Color::rgba8(40, 40, 46);
    engine::Color seat = engine::Color::rgba8(25, 25, 28);
    engine::Color tyre = engine::Color::rgba8(22, 22, 24);
    engine::Color rim = engine::Color::rgba8(190, 190, 196);
};

// What the builder made, for the controllers and the rider to hold on to.
struct BikeShapeParts {
    engine::Transform* handlebar = nullptr;             // turns about its up axis with the front wheel
    engine::Transform* gripLeft = nullptr;
    engine::Transform* gripRight = nullptr;
    engine::Transform* footLeft = nullptr;
    engine::Transform* footRight = nullptr;
    engine::Transform* seat = nullptr;
    engine::Transform* frontAxle = nullptr;            // null for a flat build
    engine::Transform* backAxle = nullptr;
    engine::Transform* frontWheel = nullptr;           // "FR": rolls about its x axis
    engine::Transform* backWheel = nullptr;            // "BR"
    engine::Light* brakeLight = nullptr;
};

// Adds the bike's parts under `body`, which stands at `bodyAt` on `root` (both in the root's frame). Nested:
// the wheels hang from axles, the front one under the handlebar, so they lean and steer with the body. Flat:
// the wheels are direct children of `root`, for a driver that places them from its wheel colliders.
BikeShapeParts build_bike_shape(engine::Transform* root, engine::Transform* body, engine::Vector3 bodyAt,
                                const BikeShape& shape, bool nested);

} // namespace content
