#pragma once
// Pointer events the event system sends to widgets: a component inherits the handlers it wants besides Component.
#include "engine/math/Vector2.h"

namespace engine {

struct PointerEventData {
    Vector2 position;   // screen pixels, origin bottom-left
    Vector2 delta;      // since the last event of this pointer
    int pointerId;      // -1 the mouse, else the touch's finger id
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// Down and up over the same handler.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

} // namespace engine
