/*
 * Answers two questions for a drawable element: whether a screen point touches it, and in what
 * colour it is drawn. Both are worked out on each call from the components on its object and its
 * parents, with nothing cached, so changes to masks or buttons count at once.
 */
#include "engine/widgets/Graphic.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/RectMask2D.h"
#include "engine/widgets/RectTransform.h"

namespace engine {

void Graphic::Describe(FieldVisitor& v) {
    v.Field("color", color);
    v.Field("raycastTarget", raycastTarget);
}

void Graphic::Awake() {}

RectTransform* Graphic::rectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

bool Graphic::Raycast(Vec2 screen) const {
    if (!raycastTarget || !isActiveAndEnabled()) return false;
    RectTransform* rt = rectTransform();
    if (!rt || !rt->ContainsScreenPoint(screen)) return false;
    // Each active mask above must contain the point, so parts scrolled out of view take no
    // touches. The walk starts at the parent: a mask on the graphic's own object does not limit
    // it.
    for (GameObject* p = gameObject().parent(); p; p = p->parent()) {
        auto* mask = p->GetComponent<RectMask2D>();
        if (!mask || !mask->isActiveAndEnabled()) continue;
        auto* maskRect = p->GetComponent<RectTransform>();
        if (maskRect && !maskRect->ContainsScreenPoint(screen)) return false;
    }
    return true;
}

// Only a button on the same object tints the graphic: that is where buttons and their pictures live.
Color Graphic::DrawColor() const {
    for (Button* b : gameObject().GetComponents<Button>()) {
        Graphic* target = b->targetGraphic.get();
        // A button without a target counts as aimed at this graphic. The first active match
        // decides, so tints of several buttons are not combined.
        if (b->isActiveAndEnabled() && (!target || target == this)) return color * b->TintColor();
    }
    return color;
}

} // namespace engine
