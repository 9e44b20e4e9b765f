#pragma once
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Handle.h"

namespace curator {

// One side of a doorway: what shows while it is open or closed, the room behind it and the unlock
// spot standing at it.
class MuseumRoomDoorController : public engine::Component {
    ENGINE_COMPONENT(MuseumRoomDoorController)
public:
    engine::Handle<engine::GameObject> open;
    engine::Handle<engine::GameObject> closed;
    engine::Handle<engine::GameObject> room;
    engine::Handle<engine::GameObject> actionSpot;

    void Describe(engine::FieldVisitor& v) override;
    void OpenDoor(bool isOpen);
    // Room objects are siblings ordered by room id; a side without a room is room 1.
    int GetRoomId() const;
};

} // namespace curator
