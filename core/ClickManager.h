#pragma once
#include "engine/Component.h"
#include "engine/widgets/PointerHandlers.h"

namespace curator {

// The full-screen pointer receiver under every button and panel: forwards the pointer's down, drag
// and up to the game state. Switching its object off switches all touch input off.
class ClickManager : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IDragHandler,
                     public engine::IPointerUpHandler {
    ENGINE_COMPONENT(ClickManager)
public:
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
};

} // namespace curator
