#pragma once
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Handle.h"

namespace curator {

class MuseumRoomDoorController;

// A doorway between two rooms; open once both orders of its room pair are paid.
class MuseumDoorController : public engine::Component {
    ENGINE_COMPONENT(MuseumDoorController)
public:
    engine::Handle<MuseumRoomDoorController> door1;
    engine::Handle<MuseumRoomDoorController> door2;

    void Describe(engine::FieldVisitor& v) override;
    void Start() override;
    void UpdateDoor();
    void OpenDoor(bool open);
};

} // namespace curator
