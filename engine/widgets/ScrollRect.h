#pragma once
// A scroll view: dragging moves the content inside the viewport along the allowed axes, kept within
// the content's extent (no elastic overshoot, no inertia). normalizedPosition is 0 with the content's
// left / bottom edge at the viewport's, 1 with its right / top edge at the viewport's.
#include "engine/widgets/PointerHandlers.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/UIEvent.h"

namespace engine {

class ScrollRect : public Component, public IDragHandler {
    ENGINE_COMPONENT(ScrollRect)
public:
    Handle<RectTransform> content;
    Handle<RectTransform> viewport; // the scroll view's own rectangle when not set
    bool horizontal = true;
    bool vertical = true;
    UIEvent onValueChanged;

    void Describe(FieldVisitor& v) override;

    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }
    // Moves the content by a screen delta along the allowed axes, then keeps it in bounds.
    void Scroll(Vec2 delta);

    void OnDrag(PointerEventData& e) override;

private:
    RectTransform* ViewportRect() const;
    void Clamp();
};

} // namespace engine
