#include "content/Figure.h"

#include <algorithm>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/HumanoidSkeleton.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/render/MathConvert.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace content {

namespace {

using B = HumanBodyBones;
using MeshPtr = std::shared_ptr<const MeshData>;

// Wider than deep: shoulders, waist and hips rather than round tubes.
glm::vec3 girth_of(B b) {
    switch (b) {
    case B::Chest: return {1.45f, 1.0f, 0.82f};
    case B::Spine: return {1.25f, 1.0f, 0.8f};
    case B::Hips: return {1.3f, 1.0f, 0.85f};
    default: return {1, 1, 1};
    }
}

// A head facing +z: the skull with two dark eyes and a nose, in the bone's space (the draw colour is the skin).
MeshData head_mesh(const HumanBoneDesc& d) {
    const glm::vec3 centre = toGlm(d.segment * 0.5f);
    const float r = d.thickness;
    MeshData m;
    m.append(MeshData::sphere(r, 14, 10), glm::translate(glm::mat4(1.0f), centre));
    MeshData eye = MeshData::sphere(r * 0.16f, 6, 4);
    eye.setColor({0.12f, 0.1f, 0.1f, 1});
    for (float side : {-1.0f, 1.0f})
        m.append(eye, glm::translate(glm::mat4(1.0f), centre + glm::vec3(side * r * 0.36f, r * 0.15f, r * 0.9f)));
    MeshData nose = MeshData::box({r * 0.2f, r * 0.3f, r * 0.3f});
    nose.setColor({0.92f, 0.86f, 0.84f, 1});
    m.append(nose, glm::translate(glm::mat4(1.0f), centre + glm::vec3(0, -r * 0.12f, r * 0.95f)));
    return m;
}

// A capsule from a bone's origin along its segment, in the bone's space; the head its own shape.
MeshData limb_mesh(const HumanBoneDesc& d) {
    if (d.bone == B::Head) return head_mesh(d);
    const float len = d.segment.magnitude();
    const Vector3 dir = d.segment / len;
    const glm::mat4 place = glm::translate(glm::mat4(1.0f), toGlm(d.segment * 0.5f)) *
                            glm::mat4_cast(toGlm(Quaternion::FromToRotation(Vector3::up(), dir))) *
                            glm::scale(glm::mat4(1.0f), girth_of(d.bone));
    MeshData out;
    out.append(MeshData::capsule(d.thickness, len + 2 * d.thickness, 10, 6), place);
    return out;
}

// Hair over the top and back of the head, leaving the face clear.
MeshData hair_mesh() {
    const HumanBoneDesc& d = HumanoidSkeleton::bone(B::Head);
    const float r = d.thickness;
    const glm::vec3 centre = toGlm(d.segment * 0.5f) + glm::vec3(0, r * 0.3f, -r * 0.14f);
    MeshData m;
    m.append(MeshData::sphere(r, 12, 8),
             glm::scale(glm::translate(glm::mat4(1.0f), centre), glm::vec3(1.08f, 0.8f, 1.06f)));
    return m;
}

const std::array<MeshPtr, kHumanBoneCount>& bone_meshes() {
    static const std::array<MeshPtr, kHumanBoneCount> meshes = [] {
        std::array<MeshPtr, kHumanBoneCount> out;
        for (const HumanBoneDesc& d : HumanoidSkeleton::bones())
            out[size_t(d.bone)] = std::make_shared<const MeshData>(limb_mesh(d));
        return out;
    }();
    return meshes;
}

Color color_of(B b, const FigureLook& look) {
    switch (b) {
    case B::Head: case B::Neck: case B::LeftHand: case B::RightHand: case B::LeftLowerArm: case B::RightLowerArm:
        return look.skin;
    case B::Hips: case B::LeftUpperLeg: case B::RightUpperLeg: case B::LeftLowerLeg: case B::RightLowerLeg:
        return look.trousers;
    case B::LeftFoot: case B::RightFoot: return look.shoes;
    default: return look.shirt;
    }
}

} // namespace

FigureLook crowd_look(Color shirt, int n) {
    static const Color skins[] = {Color::rgba8(236, 188, 150), Color::rgba8(198, 140, 100), Color::rgba8(141, 95, 62),
                                  Color::rgba8(96, 62, 40), Color::rgba8(224, 172, 132)};
    static const Color hairs[] = {Color::rgba8(40, 28, 20), Color::rgba8(20, 18, 18), Color::rgba8(120, 80, 40),
                                  Color::rgba8(200, 170, 110), Color::rgba8(150, 150, 150), Color::rgba8(90, 45, 25)};
    static const Color trousers[] = {Color::rgba8(48, 48, 60), Color::rgba8(40, 60, 110), Color::rgba8(110, 95, 70),
                                     Color::rgba8(25, 25, 28), Color::rgba8(80, 80, 84)};
    static const float shades[] = {1.0f, 0.8f, 1.15f, 0.9f};
    FigureLook look;
    // Coprime steps, so the parts do not repeat together.
    look.skin = skins[size_t(n) % std::size(skins)];
    look.hair = hairs[size_t(n * 5 + 1) % std::size(hairs)];
    look.trousers = trousers[size_t(n * 3 + 2) % std::size(trousers)];
    const float s = shades[size_t(n * 7) % std::size(shades)];
    look.shirt = {std::min(1.0f, shirt.r * s), std::min(1.0f, shirt.g * s), std::min(1.0f, shirt.b * s), shirt.a};
    return look;
}

void draw_figure(const std::array<Transform*, kHumanBoneCount>& bones, const FigureLook& look) {
    const auto& meshes = bone_meshes();
    for (const HumanBoneDesc& d : HumanoidSkeleton::bones()) {
        auto* r = bones[size_t(d.bone)]->gameObject()->AddComponent<MeshRenderer>();
        r->mesh = meshes[size_t(d.bone)];
        r->color = color_of(d.bone, look);
    }
    static const MeshPtr hair = std::make_shared<const MeshData>(hair_mesh());
    // A second renderer on the head bone rather than an object of its own: the bones stay the skeleton's alone.
    auto* h = bones[size_t(B::Head)]->gameObject()->AddComponent<MeshRenderer>();
    h->mesh = hair;
    h->color = look.hair;
}

} // namespace content
