#include "engine/ui/Button.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace engine {

std::string Button::label() const {
    auto* t = GetComponentInChildren<Text>();
    return t ? t->text : std::string();
}

namespace {
bool blocked_from_above(const Canvas* own) {
    int order = own ? own->sortingOrder : 0;
    for (CanvasGroup* g : World::get().find_all<CanvasGroup>()) {
        if (!g->isActiveAndEnabled() || !g->blocksRaycasts || g->alpha <= 0) continue;
        auto* c = g->GetComponentInParent<Canvas>();
        if (!c || c == own || !c->isActiveAndEnabled()) continue;
        if (c->sortingOrder > order) return true;
    }
    return false;
}
} // namespace

bool Button::IsInteractable() const {
    if (!isActiveAndEnabled() || !interactable) return false;
    auto* canvas = GetComponentInParent<Canvas>();
    if (canvas && !canvas->isActiveAndEnabled()) return false;
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* g = t->gameObject()->GetComponent<CanvasGroup>())
            if (g->enabled && (!g->interactable || !g->blocksRaycasts)) return false;
    return !blocked_from_above(canvas);
}

bool Button::Press() {
    if (!IsInteractable()) return false;
    onClick.invoke();
    return true;
}

} // namespace engine
