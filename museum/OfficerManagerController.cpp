/*
 * The trigger callbacks record whether the player is inside, and each Update turns that into a
 * shown or hidden panel. ShowPanel both tests the conditions and places the panel, so it follows
 * the desk across the screen; any failed test hides it.
 */
#include "museum/OfficerManagerController.h"

#include "core/GameManager.h"
#include "core/TagManager.h"
#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "ui/MuseumUIController.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(OfficerManagerController);

void OfficerManagerController::Describe(engine::FieldVisitor& v) {
    v.Field("isActivated", isActivated);
}

void OfficerManagerController::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag(TagManager::PLAYER)) isPlayerInside = true;
}

void OfficerManagerController::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag(TagManager::PLAYER)) isPlayerInside = false;
}

bool OfficerManagerController::ShowPanel() const {
    engine::Camera* camera = engine::Camera::main();
    if (!isPlayerInside || !camera || !GameManager::Instance || !GameManager::Instance->IsMuseumOpen())
        return false;
    engine::Vec3 viewport = camera->WorldToViewportPoint(transform().position());
    // The view spans 0 to 1, with a margin of a tenth on each side: x = 1.05 still shows the
    // panel, 1.1 does not. A z of 0 or less lies behind the camera.
    if (viewport.z <= 0 || viewport.x <= -0.1f || viewport.x >= 1.1f || viewport.y <= -0.1f ||
        viewport.y >= 1.1f)
        return false;
    engine::Vec3 screen = camera->WorldToScreenPoint(transform().position() + engine::Vec3(0, 1.5f, 0));
    // Relies on Update having checked the interface instance first.
    MuseumUIController::Instance->ShowOfficeManager(screen.x, screen.y);
    return true;
}

void OfficerManagerController::Update() {
    if (!MuseumUIController::Instance) return;
    if (!ShowPanel()) MuseumUIController::Instance->HideOfficeManager();
}

} // namespace curator
