#pragma once
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Handle.h"

#include <vector>

namespace curator {

class NewRoomSpotController;
class PaintingLocationController;

// One room of the museum. Room 1 is always open; any other opens once one of its spots' room pairs
// is fully paid in the player record.
class MuseumRoomController : public engine::Component {
    ENGINE_COMPONENT(MuseumRoomController)
public:
    int roomId = 1;
    std::vector<engine::Handle<NewRoomSpotController>> actionSpotControllers;
    std::vector<engine::Handle<PaintingLocationController>> paintingLocationControllers;

    void Describe(engine::FieldVisitor& v) override;
    bool IsOpen() const;
};

} // namespace curator
