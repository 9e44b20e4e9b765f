/*
 * Swaps the open and closed looks of one doorway side and derives the id of the room behind it.
 */
#include "museum/MuseumRoomDoorController.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(MuseumRoomDoorController);

void MuseumRoomDoorController::Describe(engine::FieldVisitor& v) {
    v.Field("open", open);
    v.Field("closed", closed);
    v.Field("room", room);
    v.Field("actionSpot", actionSpot);
}

void MuseumRoomDoorController::OpenDoor(bool isOpen) {
    if (open) open->SetActive(isOpen);
    if (closed) closed->SetActive(!isOpen);
    // The unlock spot goes for good on the first opening; closing the door later does not bring it
    // back.
    if (isOpen && actionSpot) world().Destroy(actionSpot.get());
}

int MuseumRoomDoorController::GetRoomId() const {
    return room ? room->GetSiblingIndex() + 1 : 1;
}

} // namespace curator
