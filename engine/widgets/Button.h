#pragma once
// A button: a click (down and up on the same button, not turned into a drag) calls onClick while it
// is interactable. A button that is not interactable still takes its touches, so nothing under it
// receives them, and its target graphic is drawn tinted with disabledColor.
#include "engine/widgets/Graphic.h"
#include "engine/widgets/PointerHandlers.h"
#include "engine/widgets/UIEvent.h"

#include <functional>

namespace engine {

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
    ENGINE_COMPONENT(Button)
public:
    bool interactable = true;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Handle<Graphic> targetGraphic; // the graphic on the same object when not set
    UIEvent onClick;
    // Called for a click on any button that is not interactable, so that the game can answer a tap on
    // something it cannot do yet. One handler for all buttons; empty: nothing.
    static inline std::function<void()> onBlockedClick;

    void Describe(FieldVisitor& v) override;
    void Awake() override;

    bool IsInteractable() const { return interactable; }
    bool isPressed() const { return pressed_; }
    // The tint the target graphic is drawn with in the button's current state.
    Color TintColor() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;

private:
    bool pressed_ = false;
};

} // namespace engine
