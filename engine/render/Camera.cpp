#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MathConvert.h"
#include "engine/ui/Screen.h"

namespace engine {

Camera* Camera::main() {
    Camera* named = nullptr;
    for (Camera* c : World::get().find_all<Camera>()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject()->tag == "MainCamera") return c;
        if (!named && c->gameObject()->name == "Main Camera") named = c;
    }
    return named;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : World::get().find_all<Camera>())
        if (c->isActiveAndEnabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

RenderCamera Camera::renderCamera() const {
    RenderCamera rc = RenderCamera::at(toGlm(transform()->position()), toGlm(transform()->rotation()));
    rc.fieldOfView = fieldOfView;
    rc.nearClip = nearClipPlane;
    rc.farClip = farClipPlane;
    rc.orthographic = orthographic;
    rc.orthographicSize = orthographicSize;
    rc.rect = {rect.x, rect.y, rect.width, rect.height};
    return rc;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& point) const {
    const glm::vec3 s = renderCamera().worldToScreen(toGlm(point), Screen::width, Screen::height);
    return {s.x, float(Screen::height) - s.y, s.z};
}

Rect Camera::pixelRect() const {
    const PixelRect p = renderCamera().pixelRect(Screen::width, Screen::height);
    return {float(p.x), float(p.y), float(p.width), float(p.height)};
}

float Camera::aspect() const {
    const Rect p = pixelRect();
    return p.height > 0 ? p.width / p.height : 1.0f;
}

} // namespace engine
