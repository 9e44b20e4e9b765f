#pragma once
// What the built-in player reads of the game to decide: where the character is, which mode is on
// screen, and the things worth walking to (a painting to take or clean, a free wall place, garbage,
// cash, a line to serve, a spot to buy). Every list is in the scene's order and every choice breaks
// ties by that order, so that a seeded run chooses alike.
#include "core/GameState.h"
#include "engine/Math.h"

#include <functional>
#include <vector>

namespace engine {
class GameObject;
}

namespace curator {
class BonusChestController;
class CashController;
class GarbageItemController;
class PaintingController;
class PaintingLocationController;
class PlayerController;
class SpotController;
class WaitingQueueController;
} // namespace curator

namespace app {

class AutoPlayerSight {
public:
    // Targets the player has given up on for now; the choices below pass over them to the next best.
    using Skip = std::function<bool(const engine::GameObject*)>;

    static curator::PlayerController* Player();
    // The character's feet; false without a player.
    static bool PlayerPosition(engine::Vec3& out);
    static curator::GameState State();
    // Touches reach the world (no popup froze them, no camera flight runs).
    static bool TouchesOn();
    static bool Tutorial();
    static int Cash();

    // The painting waiting to be taken into the workshop: the tutorial's first one, or the one the
    // bonus chest chose.
    static curator::PaintingController* PaintingToTake();
    static curator::PaintingLocationController* FreeLocation(engine::Vec3 from);
    static bool HasFreeLocation();
    // A hung painting that has turned dirty, when the player can pay for its cleaning.
    static curator::PaintingController* PaintingToClean(engine::Vec3 from, const Skip& skip = {});
    // Garbage lying still on the floor and not yet picked up.
    static curator::GarbageItemController* Garbage(engine::Vec3 from, const Skip& skip = {});
    static std::vector<curator::CashController*> Pickups();
    static curator::CashController* NearestPickup(engine::Vec3 from, const Skip& skip = {});
    // The entrance line when someone waits in it and no receptionist serves it.
    static curator::WaitingQueueController* EntranceToServe();
    // Something is there to buy, unlocked, that the purse does not cover yet: a spot, or a painting
    // for a free wall place (keeping `reserve` back).
    static bool SavingUp(int reserve);
    // The cheapest unlocked spot the player can pay off at once; a new room before anything else, and
    // no decor while the purse holds kRoomSavedTenths of the next room's price.
    static constexpr int kRoomSavedTenths = 6;
    static curator::SpotController* SpotToBuy();
    // The best painting in storage the player can buy now, keeping `reserve` cash back.
    static curator::PaintingController* PaintingToBuy(int reserve, const Skip& skip = {});
    // The chest, when it is closed, a wall is free, it has paintings to draw from and the player can
    // pay for it.
    static curator::BonusChestController* ChestToOpen();
    // The chest's draw is worth its price: the paintings it draws from (every one that hangs nowhere,
    // alike) cost more than it on average, as they do once the cheap ones hang.
    static bool ChestIsABargain();
    // The office manager's desk when the entrance price can be raised; null otherwise.
    static engine::GameObject* OfficeManagerDesk();

    // The walkable point nearest to `p` (itself when the navigation data has none near).
    static engine::Vec3 StandPoint(engine::Vec3 p, float search = 2.5f);
    static float FlatDistance(engine::Vec3 a, engine::Vec3 b);
};

} // namespace app
