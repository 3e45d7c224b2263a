/*
 * Finds the scene's enabled cameras and converts between world points and screen pixels. The pixel
 * queries build a fresh RenderCamera from the transform and lens fields on each call, so edits and
 * a resized Screen count at once.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/render/MathConvert.h"
#include "engine/ui/Screen.h"

namespace engine {

Camera* Camera::main() {
    Camera* named = nullptr;
    for (Camera* c : World::get().find_all<Camera>()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject()->tag == "MainCamera") return c;
        // Holds the first name match but keeps looking, since a tagged camera later in the list
        // still wins.
        if (!named && c->gameObject()->name == "Main Camera") named = c;
    }
    return named;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : World::get().find_all<Camera>())
        if (c->isActiveAndEnabled()) out.push_back(c);
    // The sort must be stable: cameras of equal depth keep the order find_all gave them.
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
    // Flips y to count from the bottom: on a screen 600 high, 150 becomes 450.
    return {s.x, float(Screen::height) - s.y, s.z};
}

Ray Camera::ScreenPointToRay(const Vector3& screenPoint) const {
    const Rect p = pixelRect();
    // Maps the rectangle to -1..1: with p.x = 400 and width 800, x = 1000 gives 0.5. An empty
    // rectangle gives its centre, 0, instead of dividing by zero.
    const float nx = p.width > 0 ? (screenPoint.x - p.x) / p.width * 2 - 1 : 0;
    const float ny = p.height > 0 ? (screenPoint.y - p.y) / p.height * 2 - 1 : 0;
    const Transform* t = transform();
    if (orthographic) {
        const Vector3 across = t->right() * (nx * orthographicSize * aspect()) + t->up() * (ny * orthographicSize);
        return Ray(t->position() + across + t->forward() * nearClipPlane, t->forward());
    }
    const float h = Mathf::Tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // With z at 1, h is half the view's height at unit distance, about 0.577 for 60 degrees.
    const Vector3 local{nx * h * aspect(), ny * h, 1};
    return Ray(t->position(), t->rotation() * local);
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
