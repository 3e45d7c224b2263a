#pragma once
// The on-screen stick: turns the pointer's offset from its background's centre into an input of length at most
// 1, with a dead zone, an optional single axis, optional snapping, and a run flag past 0.7 of its radius.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

enum class AxisOptions { Both = 0, Horizontal = 1, Vertical = 2 };

class Joystick : public engine::Component,
                 public engine::PointerDownHandler,
                 public engine::DragHandler,
                 public engine::PointerUpHandler {
public:
    static constexpr const char* kNoCanvas = "The Joystick is not placed inside a canvas";

    float handleRange = 1;   // the handle's travel as a fraction of the background's radius
    float deadZone = 0;      // input lengths at or below this read as no input
    ::AxisOptions axisOptions = ::AxisOptions::Both;
    bool snapX = false;
    bool snapY = false;
    bool run = false;        // set by each drag: pushed beyond 0.7 of the radius
    engine::Ref<engine::RectTransform> background;
    engine::Ref<engine::RectTransform> handle;

    float Horizontal() const { return snapX ? SnapFloat(input.x, ::AxisOptions::Horizontal) : input.x; }
    float Vertical() const { return snapY ? SnapFloat(input.y, ::AxisOptions::Vertical) : input.y; }
    engine::Vector2 Direction() const { return {Horizontal(), Vertical()}; }
    float HandleRange() const { return handleRange; }
    void set_HandleRange(float v);
    float DeadZone() const { return deadZone; }
    void set_DeadZone(float v);
    ::AxisOptions AxisOptions() const { return axisOptions; }
    void set_AxisOptions(::AxisOptions v) { axisOptions = v; }
    bool SnapX() const { return snapX; }
    void set_SnapX(bool v) { snapX = v; }
    bool SnapY() const { return snapY; }
    void set_SnapY(bool v) { snapY = v; }
    bool Run() const { return run; }

    void OnEnable() override { Release(); }
    void Start() override;
    void OnPointerDown(const engine::PointerEventData& data) override { OnDrag(data); }
    void OnDrag(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData&) override { Release(); }
    void ChangeInput(engine::Vector2 v) { input = v; }

    void reflect(engine::Reflect& r) override {
        r.field("handleRange", handleRange);
        r.field("deadZone", deadZone);
        r.field("axisOptions", axisOptions);
        r.field("snapX", snapX);
        r.field("snapY", snapY);
        r.field("run", run);
        r.field("input", input);
        r.property("Horizontal", [this] { return Horizontal(); });
        r.property("Vertical", [this] { return Vertical(); });
    }

protected:
    // Step 4 of a drag: the dead zone and the cut at length 1. Variants may replace it.
    virtual void HandleInput(float magnitude, engine::Vector2 normalised, engine::Vector2 radius, engine::Camera* cam);
    // For variants that move their background: a screen point in the base rectangle, as the background's
    // anchored position.
    engine::Vector2 ScreenPointToAnchoredPosition(engine::Vector2 screenPosition) const;

    engine::Ref<engine::RectTransform> baseRect;
    engine::Ref<engine::Canvas> canvas;
    // Only canvases drawn through a camera need one; ours all draw over the screen, so it stays none.
    engine::Ref<engine::Camera> cam;
    engine::Vector2 input;

private:
    void Release();
    float SnapFloat(float value, ::AxisOptions snapAxis) const;
};
