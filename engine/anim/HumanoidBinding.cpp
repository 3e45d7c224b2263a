/*
 * Looks up a character's bones by name and writes poses onto them as offsets from rest. Bind comes
 * first, since it records the rest transforms that Apply and ResetToRest work from; both skip
 * bones it did not find.
 */
#include "engine/anim/HumanoidBinding.h"

#include <string_view>

#include "engine/core/GameObject.h"

namespace engine {

namespace {

// Depth first: a child's whole subtree is searched before its next sibling, so the first match in
// that order wins.
Transform* find_below(Transform& t, std::string_view name) {
    for (Transform* c : t.children()) {
        if (c->gameObject()->name == name) return c;
        if (Transform* f = find_below(*c, name)) return f;
    }
    return nullptr;
}

} // namespace

void HumanoidBinding::Bind(Transform& root) {
    for (int i = 0; i < kHumanBoneCount; ++i) {
        Transform* t = find_below(root, kHumanBoneNames[size_t(i)]);
        Rest& r = rest_[size_t(i)];
        // Rebinding the same transform must not take its current, possibly posed, state as rest.
        if (t && (!r.known || bones_[size_t(i)].get() != t)) {
            r = {t->localPosition(), t->localRotation(), true};
        }
        bones_[size_t(i)] = t;
    }
}

void HumanoidBinding::ResetToRest() {
    for (int i = 0; i < kHumanBoneCount; ++i)
        if (Transform* t = bones_[size_t(i)].get()) {
            t->set_localPosition(rest_[size_t(i)].position);
            t->set_localRotation(rest_[size_t(i)].rotation);
        }
}

void HumanoidBinding::Apply(const HumanPose& pose) {
    for (int i = 0; i < kHumanBoneCount; ++i) {
        Transform* t = bones_[size_t(i)].get();
        if (!t) continue;
        const Rest& r = rest_[size_t(i)];
        // Starting from rest each time keeps repeated calls from accumulating.
        t->set_localRotation(r.rotation * pose.rotation[size_t(i)]);
        if (i == int(HumanBodyBones::Hips)) t->set_localPosition(r.position + pose.hipsOffset);
    }
}

} // namespace engine
