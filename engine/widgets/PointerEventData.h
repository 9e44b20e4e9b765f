#pragma once
#include "engine/Handle.h"
#include "engine/Math.h"

namespace engine {

class GameObject;

// One pointer's state as the event system hands it to handlers. Screen pixels, origin bottom-left.
struct PointerEventData {
    int pointerId = 0;
    Vec2 position{0, 0};
    Vec2 delta{0, 0};         // since the previous event of this pointer
    Vec2 pressPosition{0, 0}; // where it went down
    bool dragging = false;    // moved past the drag threshold since it went down
    bool eligibleForClick = false;
    Handle<GameObject> pointerCurrentRaycast; // the topmost touchable element under the pointer
    Handle<GameObject> pointerPress;          // the object that took the down
    Handle<GameObject> pointerDrag;           // the object that takes the drags
};

} // namespace engine
