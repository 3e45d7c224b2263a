/*
 * Turns a mouse press and release into a throw. The press stores its time and whether it began on
 * the UI; the release casts a ray through the pointer and triggers the ragdoll of the character it
 * hits, if there is one.
 */
#include "game/player/RagDoll_Shoot.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/ui/EventSystem.h"
#include "game/player/RagDoll.h"

using namespace engine;

Vector3 RagDoll_Shoot::ScreenRayDirection(const Camera& camera, Vector2 screenPoint) {
    const Transform* t = camera.transform();
    Rect px = camera.pixelRect();
    // Maps pixels to -1..1 across the view: x = 480 in a 1920 wide rect starting at 0 gives -0.5.
    // An empty rect counts as its centre.
    float nx = px.width > 0 ? (screenPoint.x - px.x) / px.width * 2 - 1 : 0;
    float ny = px.height > 0 ? (screenPoint.y - px.y) / px.height * 2 - 1 : 0;
    float halfHeight = std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad);
    Vector3 d = t->forward() + t->right() * (nx * halfHeight * camera.aspect()) + t->up() * (ny * halfHeight);
    return d.normalized();
}

void RagDoll_Shoot::Update() {
    if (Input::GetMouseButtonDown(0)) {
        _timeMouseButtonDown = Time::time;
        _pressOnControls = EventSystem::IsPointerOverUI();
    }
    if (!Input::GetMouseButtonUp(0) || !_camera || _pressOnControls) return;
    Vector3 origin = _camera->transform()->position();
    RaycastHit hit;
    if (!Physics::Raycast(origin, ScreenRayDirection(*_camera, Input::mousePosition()), hit)) return;
    RagDoll* ragdoll = hit.collider->gameObject()->GetComponentInParent<RagDoll>();
    if (!ragdoll) return;
    float held = Time::time - _timeMouseButtonDown;
    // Held for half of a one second limit with a maximum of 600, the strength is 1 + 599 * 0.5 =
    // 300.5.
    float strength = Mathf::Lerp(1, _maximumForce, _maximumForceTime > 0 ? held / _maximumForceTime : 1);
    Vector3 away = ragdoll->transform()->position() - origin;
    // The fixed height of 1 lifts the throw; the farther the character, the flatter it gets.
    Vector3 direction = Vector3{away.x, 1, away.z}.normalized();
    ragdoll->TriggerRagdoll(direction * strength, hit.point);
}
