#pragma once
// Fades a widget subtree as one; a visible group that blocks raycasts swallows pointer input over its area.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Over an object and its ancestors' enabled groups: the product of their alphas; whether all let the
    // pointer interact; whether all let raycasts through to graphics.
    static float EffectiveAlpha(const GameObject& obj);
    static bool AllowsInteraction(const GameObject& obj);
    static bool AllowsRaycasts(const GameObject& obj);

    void reflect(Reflect& r) override {
        r.field("alpha", alpha);
        r.field("interactable", interactable);
        r.field("blocksRaycasts", blocksRaycasts);
    }
};

} // namespace engine
