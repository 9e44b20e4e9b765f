/*
 * Sets both sides of one doorway together from the player record: the door shows open only when no
 * cash is left to pay in either order of its two room ids. This happens at start and again at each
 * UpdateDoor call.
 */
#include "museum/MuseumDoorController.h"

#include "core/UserManager.h"
#include "engine/ComponentRegistry.h"
#include "museum/MuseumRoomDoorController.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(MuseumDoorController);

void MuseumDoorController::Describe(engine::FieldVisitor& v) {
    v.Field("door1", door1);
    v.Field("door2", door2);
}

void MuseumDoorController::Start() {
    UpdateDoor();
}

void MuseumDoorController::UpdateDoor() {
    if (!door1 || !door2 || !UserManager::Instance) return;
    int a = door1->GetRoomId();
    int b = door2->GetRoomId();
    if (UserManager::Instance->GetRoomCashLeft(a, b) != 0) {
        OpenDoor(false);
        return;
    }
    OpenDoor(UserManager::Instance->GetRoomCashLeft(b, a) == 0);
}

void MuseumDoorController::OpenDoor(bool open) {
    if (door1) door1->OpenDoor(open);
    if (door2) door2->OpenDoor(open);
}

} // namespace curator
