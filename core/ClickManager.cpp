/*
 * Passes the pointer's down, drag and up on to the GameManager singleton, and drops them while
 * there is none.
 */
#include "core/ClickManager.h"

#include "core/GameManager.h"
#include "engine/ComponentRegistry.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(ClickManager);

void ClickManager::OnPointerDown(const engine::PointerEvent& eventData) {
    if (GameManager::Instance) GameManager::Instance->HandleTouchDown(eventData);
}

void ClickManager::OnDrag(const engine::PointerEvent& eventData) {
    if (GameManager::Instance) GameManager::Instance->HandleDrag(eventData);
}

// The event stays unused: GameManager also calls HandleTouchUp itself, with no event.
void ClickManager::OnPointerUp(const engine::PointerEvent&) {
    if (GameManager::Instance) GameManager::Instance->HandleTouchUp();
}

} // namespace curator
