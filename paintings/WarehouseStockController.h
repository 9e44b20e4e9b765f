#pragma once
#include "engine/Component.h"
#include "engine/Handle.h"

#include <vector>

namespace curator {

class PaintingController;

// The warehouse's stock: paintings arrive as the rooms they are bought for open and the player's level
// grows (a few at a time late in the game, so the last walls fill over hours), and the racks show
// as many of the arrived, unhung ones as they have places, in stock order. The others wait out of
// sight, so a bigger collection never crowds the racks. A painting that is in the player's hands, in
// the chest, in the workshop or in the examination room is left where it is.
class WarehouseStockController : public engine::Component {
    ENGINE_COMPONENT(WarehouseStockController)
public:
    std::vector<engine::Handle<PaintingController>> paintings;
    // Per painting: the room whose opening brings it (1: there from the start) and the level it waits
    // for as well (missing: 1).
    std::vector<int> arrivalRooms;
    std::vector<int> arrivalLevels;
    std::vector<engine::Handle<engine::GameObject>> slots; // the places on the racks, in order
    engine::Handle<engine::GameObject> away;               // where waiting stock is kept, inactive
    float checkInterval = 1;

    void Describe(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    // Puts every free painting where it belongs now: on a slot, or away.
    void Arrange();
    bool HasArrived(size_t index) const;

private:
    bool IsInStock(const PaintingController& painting) const;
    void Place(engine::GameObject& painting, int slot);
    std::vector<int> slotOf_; // per painting: its slot while it stands in stock, else -1
    float nextCheck_ = 0;
};

} // namespace curator
