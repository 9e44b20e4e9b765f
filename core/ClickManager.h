#pragma once
#include "engine/Component.h"
#include "engine/Input.h"

namespace curator {

// The full-screen pointer receiver under every button and panel: forwards the pointer's down, drag
// and up to the game state. Switching its object off switches all touch input off.
class ClickManager : public engine::Component {
    ENGINE_COMPONENT(ClickManager)
public:
    void OnPointerDown(const engine::PointerEvent& eventData);
    void OnDrag(const engine::PointerEvent& eventData);
    void OnPointerUp(const engine::PointerEvent& eventData);
};

} // namespace curator
