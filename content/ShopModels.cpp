/*
 * Generates the shop's showcase models by joining coloured boxes, cylinders and spheres into
 * single meshes. Builder collects the parts, and the build functions choose them by id or index.
 * Weapons and consumables then pass through `normalised`, so only their proportions matter, while
 * the motorbike and the platform keep the sizes written here. Cars come from the shared car shapes
 * instead and are built as objects. Weapon and consumable meshes are made afresh on each call; the
 * motorbike and platform meshes are built once and shared.
 */
#include "content/ShopModels.h"

#include <algorithm>
#include <cmath>

#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "content/CarBuild.h"
#include "content/CarShapes.h"
#include "content/ShopStage.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace content {

namespace {

// The layer belongs to each object separately, so the whole subtree has to be walked.
void set_layer(Transform* t, int layer) {
    t->gameObject()->layer = layer;
    for (int i = 0; i < t->childCount(); ++i) set_layer(t->GetChild(i), layer);
}

// Every weapon is shown at this length and every consumable at this height, so small and large items read
// alike in the same showcase.
constexpr float kWeaponLength = 2.3f;
constexpr float kConsumableSize = 1.3f;

const glm::vec4 kGunMetal{0.16f, 0.17f, 0.19f, 1};
const glm::vec4 kSteel{0.45f, 0.47f, 0.5f, 1};
const glm::vec4 kWood{0.45f, 0.27f, 0.12f, 1};
const glm::vec4 kOlive{0.3f, 0.36f, 0.2f, 1};
const glm::vec4 kRubber{0.06f, 0.06f, 0.07f, 1};
const glm::vec4 kGlass{0.55f, 0.75f, 0.9f, 1};
const glm::vec4 kSkin{0.85f, 0.64f, 0.5f, 1};

// One shape of a model: placed at `at`, turned by `euler` degrees (z, x, then y, as the engine turns).
struct Builder {
    // The parts added so far, merged into one mesh that tells them apart by vertex colour.
    MeshData mesh;

    void add(MeshData part, glm::vec3 at, glm::vec4 color, glm::vec3 euler = {}) {
        // Each call multiplies on the right, so a vertex meets the steps in reverse: the turns
        // about z, x and y, then the move. Translating first in the code is what keeps `at`
        // unaffected by the turns.
        glm::mat4 m = glm::translate(glm::mat4(1), at);
        m = glm::rotate(m, glm::radians(euler.y), {0, 1, 0});
        m = glm::rotate(m, glm::radians(euler.x), {1, 0, 0});
        m = glm::rotate(m, glm::radians(euler.z), {0, 0, 1});
        // `part` was taken by value, so painting it leaves the caller's mesh alone.
        part.setColor(color);
        mesh.append(part, m);
    }
    void box(glm::vec3 size, glm::vec3 at, glm::vec4 color, glm::vec3 euler = {}) { add(MeshData::box(size), at, color, euler); }
    // A rod along x.
    void rod(float radius, float length, glm::vec3 at, glm::vec4 color, int segments = 12) {
        // Cylinders are made standing along y; the quarter turn about z lays them along x.
        add(MeshData::cylinder(radius, length, segments), at, color, {0, 0, 90});
    }
    // A wheel turning about x.
    void wheel(float radius, float width, glm::vec3 at) {
        add(MeshData::cylinder(radius, width, 18), at, kRubber, {0, 0, 90});
        // The hub is 5% wider than the tyre so that it shows on both sides: at a width of 0.14 it
        // stands out by 0.0035 on each.
        add(MeshData::cylinder(radius * 0.55f, width * 1.05f, 12), at, glm::vec4{0.75f, 0.75f, 0.78f, 1}, {0, 0, 90});
    }

    // Scaled so its largest extent is `size`, resting on y = 0 and centred in x and z.
    std::shared_ptr<const MeshData> normalised(float size) {
        Bounds b = mesh.bounds();
        // Extents are half sizes, hence the doubling. A mesh with no extent keeps a scale of 1
        // instead of dividing by zero.
        float largest = 2 * std::max({b.extents.x, b.extents.y, b.extents.z});
        float s = largest > 0 ? size / largest : 1;
        glm::mat4 m = glm::scale(glm::mat4(1), glm::vec3(s));
        // Applied to the vertices before the scale. A mesh from y = 1 to 3 has centre 2 and extent
        // 1, so it moves by -1 to span 0 to 2; scaling about the origin then keeps its base at 0.
        m = glm::translate(m, {-b.center.x, b.extents.y - b.center.y, -b.center.z});
        MeshData out;
        out.append(mesh, m);
        return std::make_shared<const MeshData>(std::move(out));
    }
};

// A long gun: receiver, barrel, stock, grip and magazine of the given proportions.
void long_gun(Builder& g, float receiver, float barrel, glm::vec4 stock, float magazine, bool scope) {
    g.box({receiver, 0.09f, 0.05f}, {0, 0, 0}, kGunMetal);
    // The barrel starts where the receiver ends: with a receiver of 0.42 and a barrel of 0.34 its
    // centre is at 0.38 and it spans 0.21 to 0.55.
    g.rod(0.014f, barrel, {receiver / 2 + barrel / 2, 0.015f, 0}, kSteel);
    g.box({0.26f, 0.1f, 0.045f}, {-receiver / 2 - 0.12f, -0.02f, 0}, stock, {0, 0, 8});
    g.box({0.045f, 0.11f, 0.04f}, {-receiver / 4, -0.09f, 0}, kGunMetal, {0, 0, -15});
    // A length of 0 means no magazine. Lowering the centre by half the length keeps the top at
    // -0.05 before the tilt, so a longer magazine only reaches further down.
    if (magazine > 0) g.box({0.05f, magazine, 0.035f}, {receiver / 5, -0.05f - magazine / 2, 0}, kGunMetal, {0, 0, 10});
    if (scope) {
        g.rod(0.025f, receiver * 0.7f, {0, 0.09f, 0}, kRubber);
        // The lens sits at the tube's front end, which is half of 0.7 receiver lengths from the
        // middle, and is slightly wider than the tube so that it shows.
        g.rod(0.03f, 0.03f, {receiver * 0.35f, 0.09f, 0}, kGlass);
    }
}

// Muzzles point along +x. An id without a case gets a plain crate, so a new weapon needs its own
// case here.
void build_weapon(Builder& g, int id) {
    switch (id) {
    case 0:   // pistol
        g.box({0.22f, 0.05f, 0.035f}, {0.02f, 0.1f, 0}, kGunMetal);
        g.rod(0.008f, 0.03f, {0.14f, 0.1f, 0}, kSteel);
        g.box({0.05f, 0.13f, 0.03f}, {-0.06f, 0.03f, 0}, kRubber, {0, 0, -15});
        break;
    case 1: long_gun(g, 0.42f, 0.34f, kGunMetal, 0.15f, false); break;   // assault rifle
    case 2:   // rocket launcher
        g.rod(0.07f, 1.1f, {0, 0, 0}, kOlive, 16);
        g.rod(0.085f, 0.12f, {0.52f, 0, 0}, kGunMetal, 16);
        g.box({0.04f, 0.14f, 0.035f}, {0.05f, -0.12f, 0}, kGunMetal, {0, 0, -10});
        g.box({0.12f, 0.06f, 0.03f}, {0.1f, 0.1f, 0}, kGunMetal);
        break;
    // No magazine; the extra wooden block sits just under the barrel, ahead of the receiver.
    case 3: long_gun(g, 0.3f, 0.6f, kWood, 0, false); g.box({0.18f, 0.05f, 0.05f}, {0.35f, -0.03f, 0}, kWood); break;
    case 4: long_gun(g, 0.46f, 0.7f, kOlive, 0.08f, true); break;   // sniper rifle
    case 5:   // grenades
        g.add(MeshData::sphere(0.06f, 14, 10), {-0.08f, 0, 0}, kOlive);
        g.add(MeshData::sphere(0.06f, 14, 10), {0.08f, 0, 0}, kOlive);
        g.box({0.02f, 0.05f, 0.02f}, {-0.08f, 0.07f, 0}, kSteel);
        g.box({0.02f, 0.05f, 0.02f}, {0.08f, 0.07f, 0}, kSteel);
        break;
    case 6: long_gun(g, 0.26f, 0.12f, kGunMetal, 0.2f, false); break;   // submachine gun
    case 7:   // revolver
        g.rod(0.012f, 0.18f, {0.12f, 0.09f, 0}, kSteel);
        g.rod(0.03f, 0.06f, {0, 0.08f, 0}, kSteel, 8);
        g.box({0.08f, 0.05f, 0.03f}, {-0.04f, 0.08f, 0}, kSteel);
        g.box({0.045f, 0.12f, 0.032f}, {-0.07f, 0.02f, 0}, kWood, {0, 0, -20});
        break;
    case 8: long_gun(g, 0.36f, 0.24f, kOlive, 0.14f, false); break;   // carbine
    case 9:   // light machine gun: box magazine and bipod
        long_gun(g, 0.5f, 0.55f, kGunMetal, 0, false);
        g.box({0.12f, 0.12f, 0.1f}, {0.05f, -0.1f, 0.04f}, kOlive);
        g.box({0.015f, 0.2f, 0.015f}, {0.55f, -0.1f, 0.04f}, kSteel, {20, 0, 0});
        g.box({0.015f, 0.2f, 0.015f}, {0.55f, -0.1f, -0.04f}, kSteel, {-20, 0, 0});
        break;
    case 10:   // minigun: six barrels around the axis
        for (int i = 0; i < 6; ++i) {
            // Steps of 60 degrees on a ring of radius 0.035. Neighbouring centres are then also
            // 0.035 apart, which leaves 0.011 between barrels of radius 0.012.
            float a = float(i) * 3.14159265f / 3;
            g.rod(0.012f, 0.7f, {0.4f, 0.035f * std::cos(a), 0.035f * std::sin(a)}, kSteel);
        }
        g.rod(0.06f, 0.1f, {0.6f, 0, 0}, kGunMetal, 14);
        g.box({0.3f, 0.14f, 0.12f}, {-0.08f, 0, 0}, kGunMetal);
        g.box({0.04f, 0.14f, 0.03f}, {-0.05f, -0.12f, 0}, kRubber);
        break;
    case 11:   // fists
        // One fist on each side of the middle; being 0.09 wide, they leave a gap of 0.05.
        for (float z : {-0.07f, 0.07f}) {
            g.box({0.1f, 0.085f, 0.09f}, {0, 0, z}, kSkin);
            g.box({0.03f, 0.03f, 0.07f}, {0.05f, -0.03f, z}, kSkin);
            g.rod(0.045f, 0.1f, {-0.1f, 0, z}, kSkin, 10);
        }
        break;
    case 12:   // baseball bat
        // The grip spans -0.4 to -0.1 and the thicker part -0.1 to 0.4, so they meet end to end;
        // the knob closes the grip's far end.
        g.rod(0.016f, 0.3f, {-0.25f, 0, 0}, kRubber);
        g.rod(0.03f, 0.5f, {0.15f, 0, 0}, kWood);
        g.rod(0.022f, 0.02f, {-0.4f, 0, 0}, kWood);
        break;
    default: g.box({0.3f, 0.2f, 0.2f}, {}, kWood); break;
    }
}

// Faces +z and is not rescaled afterwards, so these sizes are the ones shown. The wheels' centres
// are at the height of their radius, which puts the tyres on y = 0.
void build_motorbike(Builder& g) {
    const glm::vec4 paint{0.1f, 0.35f, 0.85f, 1};
    for (float z : {-0.7f, 0.7f}) g.wheel(0.33f, 0.14f, {0, 0.33f, z});
    g.box({0.28f, 0.3f, 1.2f}, {0, 0.62f, 0}, paint);
    g.box({0.4f, 0.22f, 0.5f}, {0, 0.82f, 0.2f}, paint);
    g.box({0.3f, 0.1f, 0.55f}, {0, 0.82f, -0.35f}, kRubber);
    // The tilt carries the fork's top back by about 0.13, up to the handlebar at z = 0.5, and its
    // foot forward towards the front wheel.
    g.box({0.06f, 0.6f, 0.06f}, {0, 0.75f, 0.62f}, kSteel, {-25, 0, 0});
    g.box({0.7f, 0.04f, 0.04f}, {0, 1.05f, 0.5f}, kRubber);
    g.box({0.2f, 0.12f, 0.05f}, {0, 0.9f, 0.78f}, glm::vec4{1, 0.97f, 0.8f, 1});
}

void build_consumable(Builder& g, int index) {
    switch (index) {
    case 0:   // medical kit: a white case with a red cross
        g.box({0.6f, 0.4f, 0.2f}, {0, 0.2f, 0}, glm::vec4{0.95f, 0.95f, 0.95f, 1});
        // The case's face is at z = -0.1, so half of the cross's 0.02 depth is sunk in and 0.01
        // stands out.
        g.box({0.3f, 0.08f, 0.02f}, {0, 0.2f, -0.1f}, glm::vec4{0.85f, 0.1f, 0.1f, 1});
        g.box({0.08f, 0.3f, 0.02f}, {0, 0.2f, -0.1f}, glm::vec4{0.85f, 0.1f, 0.1f, 1});
        g.box({0.2f, 0.05f, 0.05f}, {0, 0.43f, 0}, kRubber);
        break;
    case 1:   // stamina drink: a can
        g.add(MeshData::cylinder(0.12f, 0.45f, 20), {0, 0.225f, 0}, glm::vec4{0.1f, 0.75f, 0.3f, 1});
        // The band is a little wider than the can, 0.122 against 0.12, so that it covers the can's
        // side instead of coinciding with it.
        g.add(MeshData::cylinder(0.122f, 0.12f, 20), {0, 0.24f, 0}, glm::vec4{0.95f, 0.85f, 0.1f, 1});
        g.add(MeshData::cylinder(0.1f, 0.02f, 20), {0, 0.46f, 0}, kSteel);
        break;
    case 2:   // repair kit: a toolbox with a wrench
        g.box({0.7f, 0.3f, 0.3f}, {0, 0.15f, 0}, glm::vec4{0.85f, 0.2f, 0.1f, 1});
        g.box({0.3f, 0.05f, 0.05f}, {0, 0.38f, 0}, kRubber);
        g.box({0.05f, 0.1f, 0.05f}, {-0.13f, 0.33f, 0}, kRubber);
        g.box({0.05f, 0.1f, 0.05f}, {0.13f, 0.33f, 0}, kRubber);
        // Lies flat against the box, whose face is at z = -0.15: the wrench spans -0.17 to -0.15.
        g.box({0.4f, 0.05f, 0.02f}, {0, 0.15f, -0.16f}, kSteel, {0, 0, 20});
        break;
    default: g.box({0.4f, 0.4f, 0.4f}, {0, 0.2f, 0}, kWood); break;
    }
}

} // namespace

std::shared_ptr<const MeshData> shop_weapon_model(int id) {
    Builder g;
    build_weapon(g, id);
    return g.normalised(kWeaponLength);
}

GameObject* shop_vehicle_object(const std::string& name, Transform* parent, int index) {
    GameObject* o = GameObject::Create(name, parent);
    static const std::vector<CarShape> cars = car_shapes();
    // The cars take the first indices; one past the last car, or a negative one, falls through to
    // the motorbike.
    if (index >= 0 && size_t(index) < cars.size()) {
        build_car_shape(o->transform(), cars[size_t(index)]);
    } else {
        static const auto bike = [] {
            Builder g;
            build_motorbike(g);
            return std::make_shared<const MeshData>(std::move(g.mesh));
        }();
        o->AddComponent<MeshRenderer>()->mesh = bike;
    }
    // Has to come last, so that objects added under the root while building the vehicle get the
    // layer too.
    set_layer(o->transform(), kShopLayer);
    return o;
}

// The largest extent becomes the set size, whichever axis it lies on: the medical kit is widest
// along x, so its width becomes 1.3.
std::shared_ptr<const MeshData> shop_consumable_model(int index) {
    Builder g;
    build_consumable(g, index);
    return g.normalised(kConsumableSize);
}

std::shared_ptr<const MeshData> shop_platform_model() {
    static const auto platform = [] {
        Builder g;
        // Two discs standing on y = 0: the wider one ends at 0.1 and the narrower at the
        // platform's height of 0.12, which leaves a low step around the rim.
        g.add(MeshData::cylinder(3.0f, 0.1f, 48), {0, 0.05f, 0}, glm::vec4{0.22f, 0.23f, 0.27f, 1});
        g.add(MeshData::cylinder(2.8f, kShopPlatformHeight, 48), {0, kShopPlatformHeight / 2, 0},
              glm::vec4{0.32f, 0.33f, 0.38f, 1});
        return std::make_shared<const MeshData>(std::move(g.mesh));
    }();
    return platform;
}

} // namespace content
