/*
 * Makes the traffic motorbike template and an out-and-back loop along a single road segment. The
 * template's callback gives the root its layer and box, draws the bike and rider, then configures
 * the TrafficBike and hangs its sensor points under the steering part. The loop is built
 * separately and is not attached to a bike here, so whoever spawns one must assign its path.
 */
#include "content/TrafficMotorbike.h"

#include <memory>
#include <vector>

#include "content/BikeShapes.h"
#include "content/TrafficLayers.h"
#include "content/world/RoadNetwork.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "game/traffic/TrafficBike.h"

using namespace engine;

namespace content {

namespace {

// The mesh is taken by value: callers pass a shared pointer they keep, and only this copy is moved
// into the renderer.
Transform* add_part(Transform* parent, const char* name, std::shared_ptr<const MeshData> mesh, Vector3 at, Color c) {
    GameObject* part = GameObject::Create(name, parent);
    part->transform()->set_localPosition(at);
    auto* r = part->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->color = c;
    return part->transform();
}

// Freezes a generated mesh behind a shared const pointer so that several renderers can use it.
std::shared_ptr<const MeshData> shape(MeshData m) { return std::make_shared<const MeshData>(std::move(m)); }

} // namespace

Template traffic_motorbike_template() {
    return Template{"Traffic Motorbike", [](GameObject& root) {
        Transform* r = root.transform();
        // On the traffic layer, so the traffic cars' sensors see it.
        register_traffic_layers();
        root.layer = kTrafficCarLayer;
        auto* box = root.AddComponent<BoxCollider>();
        box->size = {0.45f, 0.6f, 1.7f};
        // Raised so the box spans 0.5 m to 1.1 m above the root.
        box->center = {0, 0.8f, 0};

        // Static, so the rider's meshes are generated for the first bike and reused by later ones;
        // both legs share one.
        static const auto torso = shape(MeshData::capsule(0.2f, 0.75f, 10, 5));
        static const auto head = shape(MeshData::sphere(0.15f, 10, 8));
        static const auto leg = shape(MeshData::capsule(0.08f, 0.7f, 8, 4));
        // Flat: the driver places the wheel models from its wheel colliders.
        build_bike_shape(r, r, {}, BikeShape{}, false);
        Transform* rider = GameObject::Create("Rider", r)->transform();
        add_part(rider, "Torso", torso, {0, 1.3f, -0.15f}, Color::rgba8(60, 90, 150));
        add_part(rider, "Head", head, {0, 1.82f, -0.05f}, Color::rgba8(224, 172, 132));
        add_part(rider, "Leg L", leg, {-0.2f, 0.8f, 0}, Color::rgba8(50, 50, 60));
        add_part(rider, "Leg R", leg, {0.2f, 0.8f, 0}, Color::rgba8(50, 50, 60));

        auto* bike = root.AddComponent<TrafficBike>();
        // Comes before the sensors because they are parented to mRayC, and after the bike's shape
        // has been built.
        bike->Configure();
        bike->Front_Angle = 20;
        // Places a sensor sideways from mRayC's centre with no rotation of its own, so it points
        // wherever mRayC does.
        auto sensor = [&](const char* name, float x) {
            GameObject* o = GameObject::Create(name, bike->mRayC.get());
            o->transform()->set_localPosition({x, 0, 0});
            o->transform()->set_localRotation(Quaternion::identity());
            return Ref<Transform>(o->transform());
        };
        bike->Front_Center = sensor("Front_Center", 0);
        bike->Front_Left = sensor("Front_Left", -0.3f);
        bike->Front_Right = sensor("Front_Right", 0.3f);
    }};
}

GameObject* build_motorbike_path(const world::RoadNetwork& roads, int segment, const std::string& name) {
    // Rejects a bad index before it reaches lanePoints.
    if (segment < 0 || segment >= int(roads.segments().size())) return nullptr;
    std::vector<Vector3> points = roads.lanePoints({segment, 1});
    // Lane 0 runs opposite to lane 1, so appending it brings the loop back to its start. With 4
    // points in each lane, nodes 0 to 3 go out and 4 to 7 return.
    for (const Vector3& p : roads.lanePoints({segment, 0})) points.push_back(p);
    GameObject* path = GameObject::Create(name);
    if (!points.empty()) path->transform()->set_position(points.front());
    // Nodes take world positions after the path has its own, so the parent's placement does not
    // shift them.
    for (size_t k = 0; k < points.size(); ++k)
        GameObject::Create("Node " + std::to_string(k), path->transform())->transform()->set_position(points[k]);
    return path;
}

} // namespace content
