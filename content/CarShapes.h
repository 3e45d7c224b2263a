#pragma once
// The drawing of a car from a few dimensions and colours: body, cabin, spoked wheels, steering wheel and lamps.
// Shared by every car family (the player's cars, traffic, police), so they read as one city's cars.
#include <array>
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
class Light;
struct MeshData;
} // namespace engine

namespace content {

// Lengths in metres; the car's root stands on the ground under the body's centre, facing +z.
struct CarShape {
    float length = 4.2f;
    float width = 1.8f;
    float bodyHeight = 0.55f;
    float bodyLift = 0.3f;        // underside above the ground
    float cabinLength = 2.1f;
    float cabinHeight = 0.55f;
    float cabinInset = 0.12f;     // cabin narrower than the body by this much on each side
    float cabinShift = -0.25f;    // cabin centre behind the body centre
    float wheelRadius = 0.4f;
    float wheelWidth = 0.26f;
    float wheelBase = 2.6f;       // front axle to back axle
    float track = 1.6f;           // between the left and right wheel centres
    int spokes = 5;
    engine::Color paint = engine::Color::rgba8(200, 40, 40);
    engine::Color glass = engine::Color::rgba8(40, 60, 80);
    engine::Color tyre = engine::Color::rgba8(22, 22, 24);
    engine::Color rim = engine::Color::rgba8(190, 190, 196);
};

// What the builder made, for the controllers to drive.
struct CarShapeParts {
    engine::Transform* body = nullptr;
    engine::Transform* cabin = nullptr;
    // Front right, front left, back right, back left; each at its wheel's centre, rolling about its x axis.
    std::array<engine::Transform*, 4> wheels{};
    engine::Transform* steeringWheel = nullptr;   // turns about its z axis
    std::array<engine::Light*, 2> brakeLights{};   // off at first; their lamps glow with the light's intensity
    std::array<engine::Light*, 2> reverseLights{};
    std::array<engine::Light*, 2> headLights{};
};

// Adds the car's parts as children of `root` (after whatever children it already has).
CarShapeParts build_car_shape(engine::Transform* root, const CarShape& shape);

// The spoked wheel of `shape` (radius, width, spokes, tyre and rim), shared by every wheel of that look.
std::shared_ptr<const engine::MeshData> car_wheel_mesh(const CarShape& shape);

// A red brake lamp at `at` on `parent`, off at first; its glass glows with its light's intensity.
engine::Light* brake_lamp(engine::Transform* parent, const std::string& name, engine::Vector3 at);

// Where wheel `index` (order as in CarShapeParts::wheels) sits on the root.
engine::Vector3 car_wheel_position(const CarShape& shape, int index);

} // namespace content
