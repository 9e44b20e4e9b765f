#pragma once
// Something an interface canvas draws. Graphics with raycastTarget set are what touches hit; the hit
// then goes to the first handler on the object or its parents (a label over a button lets the button
// take the touch).
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    void Describe(FieldVisitor& v) override;
    void Awake() override;

    RectTransform* rectTransform() const;
    Canvas* canvas() const; // the nearest canvas above, or nullptr when not under one
    // Touchable at the screen point: active, raycastTarget, inside the rectangle and inside every
    // clipping rectangle above it.
    bool Raycast(Vec2 screen) const;
    // The colour to draw with, after what the element's own state changes (a disabled button).
    virtual Color DrawColor() const;
};

} // namespace engine
