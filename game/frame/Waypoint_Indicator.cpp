/*
 * Update projects the target's position plus offset to the screen, IconPoint holds the result
 * inside the margins, and put_pivot_at turns that pixel point into the icon's anchored position.
 * The same pass moves the minimap marker and refreshes the distance text. ChangeTarget swaps the
 * target for the indicator and the minimap route together, and Enable_WayPoint_Indicator switches
 * their objects together. Without a target Update changes nothing.
 */
#include "game/frame/Waypoint_Indicator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/math/NumberFormat.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

using namespace engine;

namespace {

Vector2 lerp2(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

// Moves a widget so that its pivot lands on a screen point, whatever its anchors.
void put_pivot_at(RectTransform& rt, Vector2 pixels) {
    RectTransform::Placement parent = RectTransform::PlacementOf(rt.transform()->parent());
    // The parent's scale is a divisor below, so a parent flattened on either axis leaves the
    // widget where it is.
    if (parent.scale.x == 0 || parent.scale.y == 0) return;
    // The reference point lies between the two anchors at the pivot's fraction, and
    // anchoredPosition counts from it in the parent's units. With a parent 800 pixels wide
    // starting at 0, both anchors at 0.5 and a scale of 2, pixel 600 gives (600 - 400) / 2 = 100.
    Vector2 f = lerp2(rt.anchorMin, rt.anchorMax, rt.pivot);
    Vector2 anchor = parent.pixels.min() + Vector2{parent.pixels.width * f.x, parent.pixels.height * f.y};
    rt.anchoredPosition = {(pixels.x - anchor.x) / parent.scale.x, (pixels.y - anchor.y) / parent.scale.y};
}

} // namespace

// On a 1280 x 720 screen a point at (1500, 20) comes out as (1208, 72). A point at x 300 that lies
// behind goes to x 1208, since 300 is left of the middle.
Vector2 Waypoint_Indicator::IconPoint(Vector3 screen, bool behind, int width, int height) {
    float x = screen.x;
    // Behind the camera the projection is mirrored: send the icon to the opposite side.
    if (behind) x = screen.x < float(width / 2) ? float(width) - kMargin : kMargin;
    // The upper bound first, so the margin wins on a screen too narrow for both.
    x = std::max(std::min(x, float(width) - kMargin), kMargin);
    float y = std::max(std::min(screen.y, float(height) - kMargin), kMargin);
    return {x, y};
}

void Waypoint_Indicator::Update() {
    Transform* t = target.get();
    if (!t) return;
    if (minimapItem_Marker) minimapItem_Marker->set_position(t->position());

    if (Camera* cam = Camera::main()) {
        Vector3 s = cam->WorldToScreenPoint(t->position() + offset);
        // A negative dot product means the target lies more than 90 degrees off this object's
        // forward direction. It uses the plain target position, without offset.
        bool behind = Vector3::Dot(t->position() - transform()->position(), transform()->forward()) < 0;
        Vector2 p = IconPoint(s, behind, Screen::width, Screen::height);
        if (Image* icon = img.get()) {
            if (auto* rt = icon->gameObject()->GetComponent<RectTransform>()) put_pivot_at(*rt, p);
            else icon->transform()->set_position({p.x, p.y, 0});
        }
    }

    if (player) {
        // dist keeps its last value while no player is set.
        dist = Vector3::Distance(t->position(), player->position());
        if (meter) meter->text = FormatNumber(dist, "0") + "m";
    }
}

Vector2 Waypoint_Indicator::iconPoint() const {
    Image* icon = img.get();
    if (!icon) return {};
    if (auto* rt = icon->gameObject()->GetComponent<RectTransform>())
        return RectTransform::PlacementOf(rt->transform()).pivotPixels;
    // Without a RectTransform, Update stores the pixel point as the world position, so it is read
    // back from there.
    Vector3 p = icon->transform()->position();
    return {p.x, p.y};
}

// Null is accepted: Update then returns early until a new target is set.
void Waypoint_Indicator::ChangeTarget(Transform* newTarget) {
    target = newTarget;
    if (minimapRoutes) minimapRoutes->destination = newTarget;
}

void Waypoint_Indicator::Enable_WayPoint_Indicator(bool value) {
    enabled = value;
    if (img) img->gameObject()->SetActive(value);
    if (minimapItem_Marker) minimapItem_Marker->gameObject()->SetActive(value);
    if (minimapRoutes) minimapRoutes->gameObject()->SetActive(value);
}

void Waypoint_Indicator::reflect(Reflect& r) {
    r.field("target", target);
    r.field("offset", offset);
    r.field("dist", dist);
    r.field("player", player);
    r.property("iconX", [this] { return iconPoint().x; });
    r.property("iconY", [this] { return iconPoint().y; });
    r.method("Enable_WayPoint_Indicator", &Waypoint_Indicator::Enable_WayPoint_Indicator);
}
