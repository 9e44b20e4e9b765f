/*
 * Swaps two objects to show the warehouse door open or closed, and decides every frame whether its
 * sign is on screen. The trigger callbacks only record in canBeShown whether the player is near;
 * Update combines this with isOpen, the state of the museum and the camera view.
 */
#include "museum/WarehouseDoorController.h"

#include "core/GameManager.h"
#include "core/TagManager.h"
#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "ui/MuseumUIController.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(WarehouseDoorController);

void WarehouseDoorController::Describe(engine::FieldVisitor& v) {
    v.Field("open", open);
    v.Field("closed", closed);
    v.Field("isOpen", isOpen);
}

void WarehouseDoorController::OpenDoor(bool doorOpen) {
    isOpen = doorOpen;
    if (open) open->SetActive(doorOpen);
    if (closed) closed->SetActive(!doorOpen);
}

void WarehouseDoorController::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag(TagManager::PLAYER)) canBeShown = true;
}

void WarehouseDoorController::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag(TagManager::PLAYER)) canBeShown = false;
}

// Relies on Update having checked that the interface exists, as ui is used here without a test.
bool WarehouseDoorController::ShowSign() const {
    MuseumUIController* ui = MuseumUIController::Instance;
    engine::Camera* camera = engine::Camera::main();
    if (!canBeShown || isOpen || !camera || !GameManager::Instance || !GameManager::Instance->IsMuseumOpen())
        return false;
    engine::Vec3 viewport = camera->WorldToViewportPoint(transform().position());
    // A z of 0 or less lies behind the camera, where x and y alone could still look valid. The
    // margin lets the door pass the screen edge by a tenth: x = 1.05 still shows the sign, 1.1
    // does not.
    if (viewport.z <= 0 || viewport.x <= -0.1f || viewport.x >= 1.1f || viewport.y <= -0.1f ||
        viewport.y >= 1.1f)
        return false;
    engine::Vec3 screen = camera->WorldToScreenPoint(transform().position() + engine::Vec3(0, 2, 0));
    ui->ShowWarehouseDoor(screen.x, screen.y);
    return true;
}

void WarehouseDoorController::Update() {
    MuseumUIController* ui = MuseumUIController::Instance;
    if (!ui) return;
    if (!ShowSign()) ui->HideWarehouseDoor();
}

} // namespace curator
