/*
 * Combines the settings of the enabled groups on an object and its ancestors. each_group() climbs
 * the transform parents to the root and calls back per group; alphas multiply and flags must all
 * be true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {
template <class F>
void each_group(const GameObject& obj, F f) {
    for (Transform* t = obj.transform(); t; t = t->parent())
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>())
            if (g->enabled) f(*g);
}
} // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& obj) {
    // Stays 1 without any group; two nested groups at 0.5 give 0.25.
    float a = 1;
    each_group(obj, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& obj) {
    bool ok = true;
    each_group(obj, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& obj) {
    bool ok = true;
    each_group(obj, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

} // namespace engine
