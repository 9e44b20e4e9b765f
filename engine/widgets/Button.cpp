/*
 * Turns pointer events into a pressed state and a click; the tint is worked out from interactable
 * and pressed_ on each request, so nothing has to be refreshed when either changes.
 */
#include "engine/widgets/Button.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Button);

void Button::Describe(FieldVisitor& v) {
    v.Field("interactable", interactable);
    v.Field("normalColor", normalColor);
    v.Field("pressedColor", pressedColor);
    v.Field("disabledColor", disabledColor);
    v.Field("targetGraphic", targetGraphic);
    v.Field("onClick", onClick.persistentCalls);
}

void Button::Awake() {
    if (!targetGraphic) targetGraphic = Handle<Graphic>(gameObject().GetComponent<Graphic>());
}

Color Button::TintColor() const {
    // Tested before pressed_, so a button switched off while held shows disabledColor at once.
    if (!interactable) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

void Button::OnPointerDown(PointerEventData&) {
    pressed_ = interactable;
}

void Button::OnPointerUp(PointerEventData&) {
    pressed_ = false;
}

void Button::OnPointerClick(PointerEventData&) {
    // A disabled component drops the click entirely, without calling onBlockedClick.
    if (!isActiveAndEnabled()) return;
    if (interactable)
        onClick.Invoke();
    else if (onBlockedClick)
        onBlockedClick();
}

} // namespace engine
