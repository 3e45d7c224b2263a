#pragma once
// A camera on a scene object: lens, draw order, the part of the screen it draws into and its clear colour.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/math/Color.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderCamera.h"
#include "engine/ui/Rect.h"

namespace engine {

class Camera : public Component {
public:
    enum class ClearFlags { SolidColor, DepthOnly, Nothing };

    float fieldOfView = 60;        // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;               // cameras draw in rising depth: a minimap camera above the main one
    Rect rect{0, 0, 1, 1};         // fractions of the screen, origin bottom-left
    ClearFlags clearFlags = ClearFlags::SolidColor;
    Color backgroundColor = Color::rgba8(49, 77, 121);
    bool orthographic = false;
    float orthographicSize = 5;    // half the view's height in world units
    int cullingMask = -1;          // layers drawn

    // The enabled camera on an active object tagged "MainCamera", else on one named "Main Camera"; or null.
    static Camera* main();
    // Enabled cameras on active objects, in drawing order (depth, then creation).
    static std::vector<Camera*> allCameras();

    // Screen pixels of engine::Screen with the origin at the bottom-left; z is the distance in front of the
    // camera (negative behind it).
    Vector3 WorldToScreenPoint(const Vector3& point) const;
    // The ray from the camera through a screen point (pixels, origin bottom-left; z is ignored): from the
    // camera's position, or for an orthographic camera from the view plane.
    Ray ScreenPointToRay(const Vector3& screenPoint) const;
    // Screen pixels of this camera's rectangle.
    Rect pixelRect() const;
    float aspect() const;
    bool drawsLayer(int layer) const { return maskDrawsLayer(cullingMask, layer); }
    static bool maskDrawsLayer(int mask, int layer) { return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0; }

    // The low-level description the renderer and the frustum test take.
    RenderCamera renderCamera() const;

    bool is_engine_component() const override { return true; }
    void reflect(Reflect& r) override {
        r.field("fieldOfView", fieldOfView);
        r.field("nearClipPlane", nearClipPlane);
        r.field("farClipPlane", farClipPlane);
        r.field("depth", depth);
        r.field("clearFlags", clearFlags);
        r.field("backgroundColor", backgroundColor);
        r.field("orthographic", orthographic);
        r.field("orthographicSize", orthographicSize);
        r.field("cullingMask", cullingMask);
    }
};

} // namespace engine
