/*
 * Sells the passage from one room to the next by filling in the hooks that SpotController calls.
 * Start loads the remainder stored for the room pair and must set cashLeft before it hands over to
 * the base Start, which copies it for display. Packets then lower the stored value through
 * DecreaseCashLeft, and after the last one lands DidBuySpot settles the reverse pair, shows the
 * room and opens the door.
 */
#include "player/NewRoomSpotController.h"

#include "core/MainUIController.h"
#include "core/UserManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "museum/MuseumDoorController.h"
#include "museum/MuseumManager.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(NewRoomSpotController);

namespace {
constexpr int ROOM_XP_REWARD = 10;
}

void NewRoomSpotController::Describe(engine::FieldVisitor& v) {
    SpotController::Describe(v);
    v.Field("fromRoomId", fromRoomId);
    v.Field("toRoomId", toRoomId);
    v.Field("museumDoorController", museumDoorController);
}

// A stored 35 resumes at 35; a pair never seen starts at the full price, which is stored at once.
// Without a user manager the price is owed but not stored.
void NewRoomSpotController::Start() {
    UserManager* user = UserManager::Instance;
    int stored = user ? user->GetRoomCashLeft(fromRoomId, toRoomId) : NEVER_SEEN;
    if (stored == 0) {
        FinishInterruptedPurchase();
        world().Destroy(&gameObject());
    } else if (stored == NEVER_SEEN) {
        cashLeft = price;
        if (user) user->SetRoomCashLeft(fromRoomId, toRoomId, price);
    } else {
        cashLeft = stored;
    }
    SpotController::Start();
}

// The last packet's payment is stored as it leaves; a game closed before it landed has paid the room
// without marking the passage from the other side, and that doorway would never open.
void NewRoomSpotController::FinishInterruptedPurchase() {
    UserManager* user = UserManager::Instance;
    // A reverse pair already at 0 means the purchase was completed, so the door is left alone.
    if (!user || user->GetRoomCashLeft(toRoomId, fromRoomId) == 0) return;
    user->SetRoomCashLeft(toRoomId, fromRoomId, 0);
    if (museumDoorController) museumDoorController->UpdateDoor();
}

void NewRoomSpotController::DecreaseCashLeft(int nCash) {
    if (UserManager::Instance) UserManager::Instance->DecreaseRoomCashLeft(fromRoomId, toRoomId, nCash);
}

void NewRoomSpotController::DidBuySpot() {
    if (MainUIController::Instance)
        MainUIController::Instance->ShowXpRewardUI(XpRewardType::RoomUnlocked, ROOM_XP_REWARD, true);
    // Only the reverse pair is written here; the forward one was lowered packet by packet in
    // DecreaseCashLeft.
    if (UserManager::Instance) UserManager::Instance->SetRoomCashLeft(toRoomId, fromRoomId, 0);
    if (MuseumManager::Instance) MuseumManager::Instance->ShowRoom(toRoomId, museumDoorController.get());
    if (museumDoorController) museumDoorController->OpenDoor(true);
}

std::string NewRoomSpotController::GetLockedSpotDescription() const {
    return "Reach level " + std::to_string(level) + " to unlock this new room";
}

} // namespace curator
