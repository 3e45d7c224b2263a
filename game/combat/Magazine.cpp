#include "game/combat/Magazine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

using namespace engine;

void Magazine::Update() {
    timer += Time::deltaTime;
    if (timer >= deactivate_Time) {
        timer = 0;
        gameObject()->SetActive(false);
    }
}

void Magazine::OnDisable() {
    if (rb) rb->isKinematic = true;
    if (collider) collider->enabled = false;
    // Back under the holder at the world origin; the next drop starts from wherever it then sits.
    transform()->SetParent(Parent.get(), false);
    transform()->set_position({0, 0, 0});
}

void Magazine::Active_Magazine() {
    transform()->SetParent(nullptr, true);
    timer = 0;
    if (rb) rb->isKinematic = false;
    if (collider) collider->enabled = true;
    gameObject()->SetActive(true);
}
