/*
 * Assembles a motorbike from boxes, cylinders and the car wheel mesh, and hands back the
 * transforms that riding code needs to move or reach for. Positions are written in the root's
 * frame and shifted into the body's, so the whole upper bike can turn about the body's origin. The
 * caller chooses whether the wheels hang from the moving parts or stand directly on the root.
 */
#include "content/BikeShapes.h"

#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/CarShapes.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace content {

namespace {

using MeshPtr = std::shared_ptr<const MeshData>;

// A null mesh gives a bare transform without a renderer, as the axles use, and the colour is then
// ignored.
Transform* part(Transform* parent, const std::string& name, MeshPtr mesh, Vector3 at, Color color) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->set_localPosition(at);
    if (mesh) {
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = std::move(mesh);
        r->color = color;
    }
    return o->transform();
}

MeshPtr box(glm::vec3 size) { return std::make_shared<const MeshData>(MeshData::box(size)); }

MeshPtr grip_mesh() {
    static const MeshPtr mesh = [] {
        MeshData m;
        // The quarter turn about Z lays the cylinder's Y axis along X, the way the bar runs.
        m.append(MeshData::cylinder(0.035f, 0.14f, 10),
                 glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 0, 1)));
        return std::make_shared<const MeshData>(std::move(m));
    }();
    return mesh;
}

} // namespace

// `bodyAt` must be the body's local position under the root, with no turn or scale, since at()
// only subtracts it.
BikeShapeParts build_bike_shape(Transform* root, Transform* body, Vector3 bodyAt, const BikeShape& s, bool nested) {
    BikeShapeParts p;
    auto at = [&](Vector3 v) { return v - bodyAt; };   // root frame to the body's frame
    // These meshes are built on the first call and shared by later bikes, so their sizes cannot
    // depend on `s`.
    static const MeshPtr frame = box({0.3f, 0.35f, 1.4f});
    static const MeshPtr tank = box({0.4f, 0.25f, 0.5f});
    static const MeshPtr seat = box({0.3f, 0.1f, 0.6f});
    static const MeshPtr bar = box({0.7f, 0.04f, 0.04f});
    static const MeshPtr fork = box({0.06f, 0.75f, 0.06f});
    static const MeshPtr rest = box({0.16f, 0.04f, 0.08f});
    const float front = s.wheelBase * 0.5f, back = -front;
    part(body, "Frame", frame, at({0, 0.6f, 0}), s.frame);
    part(body, "Tank", tank, at({0, 0.85f, 0.25f}), s.paint);
    p.seat = part(body, "Seat", seat, at({0, 0.82f, -0.3f}), s.seat);
    p.footLeft = part(body, "FootRest_L", rest, at({-0.2f, 0.35f, -0.05f}), s.frame);
    p.footRight = part(body, "FootRest_R", rest, at({0.2f, 0.35f, -0.05f}), s.frame);

    // The handlebar sits over the front wheel, so the wheel hanging from it turns about its own upright.
    p.handlebar = part(body, "Handlebar", bar, at({0, s.barHeight, front}), s.frame);
    p.gripLeft = part(p.handlebar, "Grip_L", grip_mesh(), {-s.barWidth * 0.5f, 0, 0}, s.seat);
    p.gripRight = part(p.handlebar, "Grip_R", grip_mesh(), {s.barWidth * 0.5f, 0, 0}, s.seat);
    // Centred halfway between bar and axle: a bar at 1.0 and a wheel radius of 0.3 give -0.35.
    part(p.handlebar, "Fork", fork, {0, -(s.barHeight - s.wheelRadius) * 0.5f, 0}, s.rim);

    CarShape look;
    look.wheelRadius = s.wheelRadius;
    look.wheelWidth = s.wheelWidth;
    look.spokes = s.spokes;
    look.tyre = s.tyre;
    look.rim = s.rim;
    const auto wheel = car_wheel_mesh(look);
    if (nested) {
        // Relative to the bar this drop puts the axle at wheelRadius above the root's origin. The
        // front wheel thus steers with the bar, and the rear one follows the body.
        p.frontAxle = part(p.handlebar, "AxleFront", nullptr, {0, s.wheelRadius - s.barHeight, 0}, s.rim);
        p.backAxle = part(body, "AxleBack", nullptr, at({0, s.wheelRadius, back}), s.rim);
        p.frontWheel = part(p.frontAxle, "FR", wheel, {}, Color::white());
        p.backWheel = part(p.backAxle, "BR", wheel, {}, Color::white());
    } else {
        // Root children take root coordinates, so at() is not applied, and the axles are left
        // unassigned.
        p.frontWheel = part(root, "FR", wheel, {0, s.wheelRadius, front}, Color::white());
        p.backWheel = part(root, "BR", wheel, {0, s.wheelRadius, back}, Color::white());
    }
    p.brakeLight = brake_lamp(body, "BrakeLight", at({0, 0.8f, back + 0.05f}));
    return p;
}

} // namespace content
