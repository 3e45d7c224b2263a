#include "game/frame/Clamp_To_Minimap.h"

using namespace engine;

void Clamp_To_Minimap::Update() {
    Transform* owner = transform()->parent();
    if (!owner) return;
    Vector3 o = owner->position();
    TempV3 = {o.x, transform()->position().y, o.z};
    transform()->set_position(TempV3);
}

void Clamp_To_Minimap::LateUpdate() {
    if (!MinimapCam) return;
    // The camera's local position is its map position when it has no parent.
    Vector3 centre = MinimapCam->localPosition() - Vector3{0, 0.5f, 0};
    Vector3 p = transform()->position();
    float d = Vector3::Distance(p, centre);
    if (d > MinimapSize) transform()->set_position(centre + (p - centre) * (MinimapSize / d));
}
