/*
 * Works out whether one room is open and what its decor is worth. IsOpen looks up remembered room
 * pairs in the player record, so its answer does not depend on the spots still existing.
 */
#include "museum/MuseumRoomController.h"

#include "core/UserManager.h"
#include "engine/ComponentRegistry.h"
#include "museum/DecorController.h"
#include "museum/PopularityParts.h"
#include "paintings/PaintingLocationController.h"
#include "player/NewRoomSpotController.h"
#include "player/SpotController.h"

#include <algorithm>

namespace curator {

ENGINE_REGISTER_COMPONENT(MuseumRoomController);

void MuseumRoomController::Describe(engine::FieldVisitor& v) {
    v.Field("roomId", roomId);
    v.Field("actionSpotControllers", actionSpotControllers);
    v.Field("paintingLocationControllers", paintingLocationControllers);
    v.Field("decorControllers", decorControllers);
    v.Field("decorSpotControllers", decorSpotControllers);
}

void MuseumRoomController::Awake() {
    RememberSpotPairs();
}

// Pairs are added and never removed, which is what lets them outlive their spots. The search for
// duplicates matters because each IsOpen call comes through here again.
void MuseumRoomController::RememberSpotPairs() const {
    for (const auto& spot : actionSpotControllers) {
        if (!spot) continue;
        std::pair<int, int> pair{spot->fromRoomId, spot->toRoomId};
        if (std::find(spotRoomPairs.begin(), spotRoomPairs.end(), pair) == spotRoomPairs.end())
            spotRoomPairs.push_back(pair);
    }
}

// One paid pair is enough: with pairs 1-3 and 2-3, room 3 opens when either has 0 left. A room
// other than 1 without pairs stays closed.
bool MuseumRoomController::IsOpen() const {
    if (roomId == 1) return true;
    if (!UserManager::Instance) return false;
    RememberSpotPairs();
    for (const auto& [from, to] : spotRoomPairs)
        if (UserManager::Instance->GetRoomCashLeft(from, to) == 0) return true;
    return false;
}

float MuseumRoomController::GetDecorBonus() const {
    float bonus = 0;
    for (const auto& decor : decorControllers)
        if (decor) bonus = PopularityParts::CombineDecor(bonus, decor->GetPopularityBonus());
    return bonus;
}

} // namespace curator
