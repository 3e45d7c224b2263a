#pragma once
// Fades a widget subtree as one; with blocksRaycasts, a visible group swallows pointer input beneath it.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    void reflect(Reflect& r) override {
        r.field("alpha", alpha);
        r.field("interactable", interactable);
        r.field("blocksRaycasts", blocksRaycasts);
    }
};

} // namespace engine
