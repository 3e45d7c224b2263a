/*
 * Builds a car from boxes and cylinders sized by a CarShape. build_car_shape works out the heights
 * from the ground up, places each piece through part, and returns the transforms and lights for
 * controllers to move or switch. Brake, reverse and head lamps share one path through lamp, while
 * car_wheel_position decides where the wheels go. Wheel and steering-wheel meshes sit in static
 * storage, so cars of the same look point at the same data.
 */
#include "content/CarShapes.h"
#include "content/SharedMeshes.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <array>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Lamp.h"
#include "engine/render/Light.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace content {

namespace {

using MeshPtr = std::shared_ptr<const MeshData>;

glm::vec4 rgba(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// Shared meshes per size, so many cars of one family draw in one batch.
template <class Key, class Make>
MeshPtr cached(std::map<Key, MeshPtr>& cache, const Key& key, Make make) {
    // make runs only on a miss, so a second car with an equal key gets the pointer the first one
    // stored. Entries are never dropped, which keeps a mesh alive after the last car using it is
    // gone.
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    return cache.emplace(key, std::make_shared<const MeshData>(make())).first->second;
}

} // namespace

// A tyre lying along x with a rim and spokes on both faces, so its roll shows from either side.
MeshPtr car_wheel_mesh(const CarShape& s) {
    static std::map<std::array<float, 11>, MeshPtr> cache;
    // The key must hold every field the lambda below reads. A field used there but left out here
    // would give a car the wheel of whichever shape was built first.
    const std::array<float, 11> key{s.wheelRadius, s.wheelWidth, float(s.spokes), s.tyre.r, s.tyre.g, s.tyre.b,
                                    s.tyre.a, s.rim.r, s.rim.g, s.rim.b, s.rim.a};
    return cached(cache, key, [&] {
        const glm::mat4 lie = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 0, 1));
        MeshData m;
        // A multiple of four segments, so the tyre reaches its full radius along the bike and the ground.
        MeshData tyre = MeshData::cylinder(s.wheelRadius, s.wheelWidth, 20);
        // Each piece is coloured before it is appended, so one mesh carries both the tyre and the
        // rim colours.
        tyre.setColor(rgba(s.tyre));
        m.append(tyre, lie);
        // Just outside the tyre's side, so hub and spokes are not buried in it: a width of 0.26
        // gives 0.14, against a tyre face at 0.13.
        const float face = s.wheelWidth * 0.5f + 0.01f;
        for (float side : {1.0f, -1.0f}) {
            MeshData hub = MeshData::cylinder(s.wheelRadius * 0.22f, 0.03f, 10);
            hub.setColor(rgba(s.rim));
            m.append(hub, glm::translate(glm::mat4(1.0f), {side * face, 0, 0}) * lie);
            for (int k = 0; k < s.spokes; ++k) {
                // Five spokes stand 72 degrees apart. With zero spokes the loop body never runs,
                // so there is no division by zero.
                float a = 360.0f * float(k) / float(s.spokes);
                MeshData spoke = MeshData::box({0.03f, s.wheelRadius * 0.75f, 0.06f});
                spoke.setColor(rgba(s.rim));
                glm::mat4 at = glm::translate(glm::mat4(1.0f), {side * face, 0, 0});
                at = glm::rotate(at, glm::radians(a), glm::vec3(1, 0, 0));
                // Moved out after the turn, so the shift follows the spoke's own direction. At
                // radius 0.4 a spoke is 0.3 long and centred at 0.16, reaching from 0.01 to 0.31.
                at = glm::translate(at, {0, s.wheelRadius * 0.4f, 0});
                m.append(spoke, at);
            }
        }
        return m;
    });
}

namespace {

MeshPtr box_mesh(glm::vec3 size) { return shared_box(size); }

// A ring with three spokes, facing -z (toward the driver).
MeshPtr steering_wheel_mesh() {
    static const MeshPtr mesh = [] {
        const glm::mat4 face = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1, 0, 0));
        MeshData m;
        m.append(MeshData::cylinder(0.18f, 0.03f, 16), face);
        for (float a : {0.0f, 120.0f, 240.0f}) {
            glm::mat4 at = glm::rotate(glm::mat4(1.0f), glm::radians(a), glm::vec3(0, 0, 1));
            // Each spoke runs from the centre to 0.2, slightly past the 0.18 rim, and lies on the
            // driver's side of it.
            at = glm::translate(at, {0, 0.1f, -0.03f});
            m.append(MeshData::box({0.03f, 0.2f, 0.03f}), at);
        }
        m.setColor({0.08f, 0.08f, 0.09f, 1});
        return std::make_shared<const MeshData>(std::move(m));
    }();
    return mesh;
}

Transform* part(Transform* parent, const std::string& name, MeshPtr mesh, Vector3 at, Color color) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->set_localPosition(at);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->color = color;
    return o->transform();
}

Light* lamp(Transform* parent, const std::string& name, Vector3 at, Color off, Color on, bool lit) {
    Transform* t = part(parent, name, box_mesh({0.28f, 0.12f, 0.05f}), at, lit ? on : off);
    auto* light = t->gameObject()->AddComponent<Light>();
    light->type = Light::Type::Spot;
    light->color = on;
    light->range = 12;
    // Intensity, enabled and the glass colour chosen above must agree from the start: a lit lamp
    // begins at 1 and enabled, an unlit one at 0 and disabled.
    light->intensity = lit ? 1.0f : 0.0f;
    light->enabled = lit;
    auto* l = t->gameObject()->AddComponent<Lamp>();
    l->light = light;
    l->glass = t->gameObject()->GetComponent<MeshRenderer>();
    l->offColor = off;
    l->onColor = on;
    l->fullIntensity = lit ? 1.0f : 8.0f;
    return light;
}

} // namespace

Light* brake_lamp(Transform* parent, const std::string& name, Vector3 at) {
    return lamp(parent, name, at, Color::rgba8(90, 10, 10), Color::rgba8(255, 40, 30), false);
}

// Even indices are on the right (+x) and the first two are in front (+z). With the default shape,
// index 3 gives {-0.8, 0.4, -1.3}. The height equals the radius, so the tyre just touches the
// ground.
Vector3 car_wheel_position(const CarShape& s, int index) {
    const float x = (index % 2 == 0 ? 0.5f : -0.5f) * s.track;
    const float z = (index < 2 ? 0.5f : -0.5f) * s.wheelBase;
    return {x, s.wheelRadius, z};
}

CarShapeParts build_car_shape(Transform* root, const CarShape& s) {
    CarShapeParts p;
    // The default shape gives a body centre at 0.575 and, below, a roof line at 0.85 on which the
    // cabin stands.
    const float bodyMid = s.bodyLift + s.bodyHeight * 0.5f;
    p.body = part(root, "Body", box_mesh({s.width, s.bodyHeight, s.length}), {0, bodyMid, 0}, s.paint);
    const float roof = s.bodyLift + s.bodyHeight;
    const float cabinWidth = s.width - 2 * s.cabinInset;
    p.cabin = part(root, "Cabin", box_mesh({cabinWidth, s.cabinHeight, s.cabinLength}),
                   {0, roof + s.cabinHeight * 0.5f, s.cabinShift}, s.glass);
    // A roof panel in the paint over the glass, so the cabin reads as windows.
    part(p.cabin, "Roof", box_mesh({cabinWidth + 0.02f, 0.06f, s.cabinLength * 0.9f}), {0, s.cabinHeight * 0.5f, 0},
         s.paint);

    // Same order as car_wheel_position and CarShapeParts::wheels; changing one alone would put a
    // name on the wrong corner.
    static const char* names[4] = {"Wheel_FR", "Wheel_FL", "Wheel_BR", "Wheel_BL"};
    for (int i = 0; i < 4; ++i)
        p.wheels[size_t(i)] = part(root, names[i], car_wheel_mesh(s), car_wheel_position(s, i), Color::white());

    // The driver sits on the right (the city drives on the left).
    const float cabinFront = s.cabinShift + s.cabinLength * 0.5f;
    p.steeringWheel = part(root, "SteeringWheel", steering_wheel_mesh(),
                           {cabinWidth * 0.25f, roof + 0.12f, cabinFront - 0.35f}, Color::white());
    p.steeringWheel->set_localRotation(Quaternion::Euler(-25, 0, 0));

    // The 0.02 lets the lamp glass stand out from the body's end faces instead of vanishing inside
    // them.
    const float front = s.length * 0.5f + 0.02f, back = -front;
    const float lampY = bodyMid + s.bodyHeight * 0.2f;
    // Lamps are 0.28 wide and these centres are 0.3 apart, so brake and reverse lamps sit side by
    // side with a 0.02 gap.
    const float outer = s.width * 0.5f - 0.2f, inner = s.width * 0.5f - 0.5f;
    for (int k = 0; k < 2; ++k) {
        const float side = k == 0 ? 1.0f : -1.0f;
        const std::string tag = k == 0 ? "R" : "L";
        p.brakeLights[size_t(k)] = brake_lamp(root, "BrakeLight_" + tag, {side * outer, lampY, back});
        p.reverseLights[size_t(k)] = lamp(root, "ReverseLight_" + tag, {side * inner, lampY, back},
                                          Color::rgba8(110, 110, 110), Color::rgba8(255, 255, 240), false);
        p.headLights[size_t(k)] = lamp(root, "HeadLight_" + tag, {side * outer, lampY, front},
                                       Color::rgba8(150, 150, 140), Color::rgba8(255, 255, 220), true);
    }
    return p;
}

} // namespace content
