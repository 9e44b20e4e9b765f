#include "core/ClickManager.h"

#include "core/GameManager.h"
#include "engine/ComponentRegistry.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(ClickManager);

void ClickManager::OnPointerDown(engine::PointerEventData& eventData) {
    if (GameManager::Instance) GameManager::Instance->HandleTouchDown(eventData);
}

void ClickManager::OnDrag(engine::PointerEventData& eventData) {
    if (GameManager::Instance) GameManager::Instance->HandleDrag(eventData);
}

void ClickManager::OnPointerUp(engine::PointerEventData&) {
    if (GameManager::Instance) GameManager::Instance->HandleTouchUp();
}

} // namespace curator
