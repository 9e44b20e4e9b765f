/*
 * Decides whether a room is open by asking the player record for the cash left on each remembered
 * room pair. Pairs are gathered from the spots that still exist and are never dropped, so a pair
 * outlives its spot.
 */
#include "museum/MuseumRoomController.h"

#include "core/UserManager.h"
#include "engine/ComponentRegistry.h"
#include "paintings/PaintingLocationController.h"
#include "player/NewRoomSpotController.h"

#include <algorithm>

namespace curator {

ENGINE_REGISTER_COMPONENT(MuseumRoomController);

void MuseumRoomController::Describe(engine::FieldVisitor& v) {
    v.Field("roomId", roomId);
    v.Field("actionSpotControllers", actionSpotControllers);
    v.Field("paintingLocationControllers", paintingLocationControllers);
}

void MuseumRoomController::Awake() {
    RememberSpotPairs();
}

void MuseumRoomController::RememberSpotPairs() const {
    for (const auto& spot : actionSpotControllers) {
        if (!spot) continue;
        std::pair<int, int> pair{spot->fromRoomId, spot->toRoomId};
        // Skips known pairs, since this runs at each IsOpen call and the list would otherwise keep
        // growing.
        if (std::find(spotRoomPairs.begin(), spotRoomPairs.end(), pair) == spotRoomPairs.end())
            spotRoomPairs.push_back(pair);
    }
}

bool MuseumRoomController::IsOpen() const {
    if (roomId == 1) return true;
    if (!UserManager::Instance) return false;
    RememberSpotPairs();
    // One paid pair is enough; a room without pairs stays closed.
    for (const auto& [from, to] : spotRoomPairs)
        if (UserManager::Instance->GetRoomCashLeft(from, to) == 0) return true;
    return false;
}

} // namespace curator
