#pragma once
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Handle.h"

#include <utility>
#include <vector>

namespace curator {

class DecorController;
class NewRoomSpotController;
class PaintingLocationController;
class SpotController;

// One room of the museum. Room 1 is always open; any other opens once one of its spots' room pairs
// is fully paid in the player record.
class MuseumRoomController : public engine::Component {
    ENGINE_COMPONENT(MuseumRoomController)
public:
    int roomId = 1;
    std::vector<engine::Handle<NewRoomSpotController>> actionSpotControllers;
    std::vector<engine::Handle<PaintingLocationController>> paintingLocationControllers;
    // The decor this room can hold, every finer piece of each place included, and the spots that buy
    // it. A spot for a finer piece stays inactive until the piece before it is bought; spots and
    // pieces stand in the room, so they show only while it is open.
    std::vector<engine::Handle<DecorController>> decorControllers;
    std::vector<engine::Handle<SpotController>> decorSpotControllers;

    void Describe(engine::FieldVisitor& v) override;
    void Awake() override;
    bool IsOpen() const;
    // The share of the headroom the room's standing decor fills, 0..1 (see PopularityParts).
    float GetDecorBonus() const;
    // Keeps the room pairs of the spots: a bought spot removes itself when the scene starts, before
    // the museum asks which rooms are open. A closed room is inactive and never wakes, so the museum
    // asks for this at its own creation.
    void RememberSpotPairs() const;

private:
    mutable std::vector<std::pair<int, int>> spotRoomPairs;
};

} // namespace curator
