#pragma once
#include "player/SpotController.h"

#include <string>

namespace curator {

class MuseumDoorController;

// A spot at a doorway that opens the next room. Its remainder is stored under the room pair; buying it
// also marks the passage as paid from the other room's side.
class NewRoomSpotController : public SpotController {
    ENGINE_COMPONENT(NewRoomSpotController)
public:
    int fromRoomId = 1; // the room the spot stands in
    int toRoomId = 2;   // the room it opens
    engine::Handle<MuseumDoorController> museumDoorController;

    void Describe(engine::FieldVisitor& v) override;
    void Start() override;

    void DecreaseCashLeft(int nCash) override;
    void DidBuySpot() override;
    std::string GetLockedSpotDescription() const override;

private:
    void FinishInterruptedPurchase();
};

} // namespace curator
