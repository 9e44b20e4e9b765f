/*
 * Answers the questions the built-in player asks before it acts, reading the live game afresh on
 * each call and keeping no state. The functions start from the game's managers or the current
 * world, and where one is missing they give a neutral answer such as null, false, zero or the
 * Loading state. The choices first drop what is hidden, taken or too dear, then pick by distance
 * through Nearest, or by price or rarity. Cash and Tutorial feed many of these filters, and
 * HasFreeLocation holds back paintings and the chest while there is no wall to hang on. Nothing
 * here spends or moves; the caller acts on the pointer it gets.
 */
#include "app/AutoPlayerSight.h"

#include "core/GameManager.h"
#include "core/UserManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/SphereCollider.h"
#include "museum/CashController.h"
#include "museum/GarbageItemController.h"
#include "museum/MuseumManager.h"
#include "museum/OfficerManagerController.h"
#include "museum/OfficerManagerUIController.h"
#include "museum/VisitorManager.h"
#include "museum/WaitingQueueController.h"
#include "paintings/BonusChestController.h"
#include "paintings/PaintingController.h"
#include "paintings/PaintingLocationController.h"
#include "paintings/PaintingManager.h"
#include "paintings/PaintingUIController.h"
#include "player/HireSpotController.h"
#include "player/NewRoomSpotController.h"
#include "player/PlayerController.h"
#include "player/SpotController.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace app {

namespace {

engine::Vec3 PositionOf(const engine::Component& c) {
    return c.gameObject().transform().position();
}

// The first of `items` nearest to `from` on the floor plane, less those to skip; ties keep the
// earlier one.
template <class T>
T* Nearest(const std::vector<T*>& items, engine::Vec3 from, const AutoPlayerSight::Skip& skip = {}) {
    // Stays null when the list is empty or `skip` rejects everything in it, so callers must expect
    // no target.
    T* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (T* item : items) {
        // The first test asks whether a function was given at all; calling an empty std::function
        // would throw.
        if (skip && skip(&item->gameObject())) continue;
        float d = AutoPlayerSight::FlatDistance(from, PositionOf(*item));
        if (d < bestDistance) {
            bestDistance = d;
            best = item;
        }
    }
    return best;
}

// A painting offers its buttons only to a player who walks into its proximity volume. One back from a
// cleaning has that volume switched off until the next start of the game, so walking up to it
// is no use.
bool CanNotice(const curator::PaintingController& painting) {
    auto* sphere = painting.sphereCollider.get();
    // A painting without a sphere passes, and so does one the player is already close to, since no
    // new entry into the volume is needed then.
    return !sphere || sphere->enabled() || painting.isPlayerClose;
}

// Leaves out empty handles, so callers can use each pointer unchecked, and keeps the manager's
// order, on which their tie-breaking rests.
std::vector<curator::PaintingController*> AllPaintings() {
    std::vector<curator::PaintingController*> out;
    if (auto* manager = curator::PaintingManager::Instance)
        for (auto& p : manager->paintingControllers)
            if (p) out.push_back(p.get());
    return out;
}

} // namespace

// Height is ignored, so a painting high on a wall is as near as the floor below it: (0, 5, 0) and
// (3, 0, 4) are 5 apart.
float AutoPlayerSight::FlatDistance(engine::Vec3 a, engine::Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

curator::PlayerController* AutoPlayerSight::Player() {
    auto* game = curator::GameManager::Instance;
    return game ? game->GetPlayerController() : nullptr;
}

// `out` is written only on success; on false it keeps what the caller put there.
bool AutoPlayerSight::PlayerPosition(engine::Vec3& out) {
    auto* player = Player();
    if (!player) return false;
    out = PositionOf(*player);
    return true;
}

// Without a game manager the state reads as Loading, so callers need no separate check for a game
// that isn't up yet.
curator::GameState AutoPlayerSight::State() {
    auto* game = curator::GameManager::Instance;
    return game ? game->gameState : curator::GameState::Loading;
}

bool AutoPlayerSight::TouchesOn() {
    auto* game = curator::GameManager::Instance;
    return game && game->handleTouches;
}

// Without a user manager this says the tutorial is not running, while Cash gives 0.
bool AutoPlayerSight::Tutorial() {
    auto* user = curator::UserManager::Instance;
    return user && user->ShouldShowTutorial();
}

int AutoPlayerSight::Cash() {
    auto* user = curator::UserManager::Instance;
    return user ? user->GetCash() : 0;
}

curator::PaintingController* AutoPlayerSight::PaintingToTake() {
    const bool tutorial = Tutorial();
    for (auto* p : AllPaintings()) {
        // Attached and restored paintings are past this step; without this test they could be
        // offered again, as the chest's flag alone doesn't tell them apart.
        if (!p->gameObject().activeInHierarchy() || p->isAttached || p->hasBeenRestored) continue;
        // While the tutorial runs every other painting is hidden; afterwards only the chest's choice
        // is free to take.
        if (tutorial || p->hasBeenBonusSelected) return p;
    }
    return nullptr;
}

curator::PaintingLocationController* AutoPlayerSight::FreeLocation(engine::Vec3 from) {
    auto* museum = curator::MuseumManager::Instance;
    if (!museum) return nullptr;
    std::vector<curator::PaintingLocationController*> free;
    // Draws on open locations alone, so a free place in a closed room doesn't count here.
    for (auto* location : museum->GetOpenLocations())
        if (location->IsFree()) free.push_back(location);
    return Nearest(free, from);
}

bool AutoPlayerSight::HasFreeLocation() {
    // The origin is an arbitrary starting point: distance decides which place is returned, not
    // whether there is one.
    return FreeLocation({0, 0, 0}) != nullptr;
}

curator::PaintingController* AutoPlayerSight::PaintingToClean(engine::Vec3 from, const Skip& skip) {
    auto* museum = curator::MuseumManager::Instance;
    if (!museum) return nullptr;
    // The clean button asks for the price even while the tutorial makes the cleaning free.
    if (Cash() < curator::PaintingUIController::cleanPrice) return nullptr;
    // A location may hold no painting, hence the null test. CanNotice is applied while collecting,
    // so an unreachable clean button can't win by being nearest and hide one that works.
    std::vector<curator::PaintingController*> dirty;
    for (auto* location : museum->GetOpenLocations())
        if (auto* painting = location->GetPaintingController())
            if (painting->IsDirty() && painting->gameObject().activeInHierarchy() && CanNotice(*painting))
                dirty.push_back(painting);
    return Nearest(dirty, from, skip);
}

curator::GarbageItemController* AutoPlayerSight::Garbage(engine::Vec3 from, const Skip& skip) {
    auto* visitors = curator::VisitorManager::Instance;
    if (!visitors) return nullptr;
    // Pieces still moving are left out because their position would not hold while the player
    // walks there, and grabbed ones because they are already taken.
    std::vector<curator::GarbageItemController*> lying;
    for (auto& item : visitors->garbageItemControllers)
        if (item && item->hasBeenStopped && !item->HasBeenGrabbed() && item->gameObject().activeInHierarchy())
            lying.push_back(item.get());
    return Nearest(lying, from, skip);
}

// The list is a snapshot: a pickup may be collected or go inactive later, so ask again rather than
// keep it.
std::vector<curator::CashController*> AutoPlayerSight::Pickups() {
    std::vector<curator::CashController*> out;
    auto* world = engine::World::Current();
    if (!world) return out;
    for (auto* cash : world->FindObjectsOfType<curator::CashController>())
        if (cash->isActive) out.push_back(cash);
    return out;
}

curator::CashController* AutoPlayerSight::NearestPickup(engine::Vec3 from, const Skip& skip) {
    return Nearest(Pickups(), from, skip);
}

curator::WaitingQueueController* AutoPlayerSight::EntranceToServe() {
    auto* visitors = curator::VisitorManager::Instance;
    auto* entrance = visitors ? visitors->GetEntranceQueueController() : nullptr;
    // An automatic line needs no one to serve it, so it is passed over even with visitors waiting.
    if (!entrance || entrance->isAutomatic || !entrance->gameObject().activeInHierarchy()) return nullptr;
    return entrance->GetWaitingVisitors() > 0 ? entrance : nullptr;
}

// Asks whether something is still out of reach, the reverse of SpotToBuy and PaintingToBuy.
// `reserve` applies to paintings alone: with 500 cash and 100 in reserve, a spot needs more than
// 500 left to count, a painting a price above 400.
bool AutoPlayerSight::SavingUp(int reserve) {
    auto* world = engine::World::Current();
    if (!world || Tutorial()) return false;
    const int cash = Cash();
    for (auto* spot : world->FindObjectsOfType<curator::SpotController>())
        if (!spot->isLocked && spot->cashLeft > cash) return true;
    // With no free wall a painting is no goal to save for, as PaintingToBuy would refuse it too.
    if (!HasFreeLocation()) return false;
    for (auto* p : AllPaintings())
        if (!p->isAttached && !p->hasBeenRestored && !p->hasBeenBonusSelected &&
            p->gameObject().activeInHierarchy() && p->price > cash - reserve)
            return true;
    return false;
}

curator::SpotController* AutoPlayerSight::SpotToBuy() {
    auto* world = engine::World::Current();
    if (!world) return nullptr;
    const int cash = Cash();
    const auto spots = world->FindObjectsOfType<curator::SpotController>();
    // A new room brings walls, paintings and visitors: it goes first once the purse covers it, and
    // once the purse is most of the way there, decor waits for it, so the dearer rooms are not put
    // off by an endless line of cheaper pieces. Only the last part is saved up, which keeps the
    // stretch without a purchase short.
    curator::SpotController* room = nullptr;
    // Finds the unlocked room with the least left to pay. It uses cashLeft and not the full price,
    // so earlier part payments bring a room closer.
    for (auto* spot : spots)
        if (dynamic_cast<curator::NewRoomSpotController*>(spot) && !spot->isLocked && spot->cashLeft > 0 &&
            (!room || spot->cashLeft < room->cashLeft))
            room = spot;
    if (room && room->cashLeft <= cash) return room;
    // Tenths keep the comparison in whole numbers. With 1000 left on the room, 600 cash gives 6000
    // >= 6000 and saving begins; 599 gives 5990 and decor may still be bought.
    const bool savingForRoom = room && cash * 10 >= room->cashLeft * kRoomSavedTenths;
    curator::SpotController* best = nullptr;
    for (auto* spot : spots) {
        if (spot->isLocked || spot->cashLeft <= 0 || spot->cashLeft > cash) continue;
        auto* hire = dynamic_cast<curator::HireSpotController*>(spot);
        // Holds back decor alone; other hire spots stay in the running while the room is saved
        // for.
        if (savingForRoom && hire && hire->xpRewardType == curator::XpRewardType::DecorUnlocked) continue;
        // No room can win here: the cheapest open one costs more than the purse, or it would have
        // been returned above.
        if (!best || spot->cashLeft < best->cashLeft) best = spot;
    }
    return best;
}

curator::PaintingController* AutoPlayerSight::PaintingToBuy(int reserve, const Skip& skip) {
    if (Tutorial() || !HasFreeLocation()) return nullptr;
    // Goes negative when the reserve exceeds the cash, which rules out any painting with a price
    // of zero or more.
    const int budget = Cash() - reserve;
    // Rarity outranks price: a rarer painting at 900 beats a commoner one at 200. At equal rarity
    // the cheaper wins, and at equal price the earlier one stays.
    curator::PaintingController* best = nullptr;
    for (auto* p : AllPaintings()) {
        if (p->isAttached || p->hasBeenRestored || p->hasBeenBonusSelected || p->price > budget) continue;
        if (!p->gameObject().activeInHierarchy() || (skip && skip(&p->gameObject()))) continue;
        // The rarer a painting, the more each visitor pays and the more popular the museum.
        if (!best || p->rarity > best->rarity || (p->rarity == best->rarity && p->price < best->price))
            best = p;
    }
    return best;
}

curator::BonusChestController* AutoPlayerSight::ChestToOpen() {
    auto* manager = curator::PaintingManager::Instance;
    auto* chest = manager ? manager->bonusChestController.get() : nullptr;
    // The tutorial and wall conditions match those of PaintingToBuy, since a drawn painting also
    // needs a place to hang.
    if (!chest || chest->isChestOpened || Tutorial() || !HasFreeLocation()) return nullptr;
    if (!chest->gameObject().activeInHierarchy() || Cash() < curator::BonusChestController::CHEST_PRICE)
        return nullptr;
    // The draw is among the paintings that hang nowhere: with none, the price would buy nothing.
    if (manager->GetFreePaintingControllers().empty()) return nullptr;
    return chest;
}

bool AutoPlayerSight::ChestIsABargain() {
    auto* manager = curator::PaintingManager::Instance;
    if (!manager) return false;
    const auto candidates = manager->GetFreePaintingControllers();
    if (candidates.empty()) return false;
    // Summed in 64 bits so that many high prices can't overflow an int.
    int64_t total = 0;
    for (auto* p : candidates)
        total += p->price;
    // Compares the average with the chest's price without dividing, so no fraction is lost. If the
    // chest cost 500, paintings at 300, 400 and 900 would total 1600 against 1500: a bargain. An
    // exact tie is not.
    return total > static_cast<int64_t>(curator::BonusChestController::CHEST_PRICE) *
                       static_cast<int64_t>(candidates.size());
}

engine::GameObject* AutoPlayerSight::OfficeManagerDesk() {
    auto* world = engine::World::Current();
    auto* user = curator::UserManager::Instance;
    if (!world || !user) return nullptr;
    const int price = user->GetEntrancePrice();
    // At the maximum there is nothing left to raise, so this is settled before the cost of the
    // next step is asked for.
    if (price >= curator::OfficerManagerUIController::MAX_ENTRANCE_PRICE) return nullptr;
    if (Cash() < curator::OfficerManagerUIController::GetIncreasePrice(price)) return nullptr;
    // Takes the first activated manager and returns its game object, which gives the caller a
    // place to walk to.
    for (auto* manager : world->FindObjectsOfType<curator::OfficerManagerController>())
        if (manager->IsActivated()) return &manager->gameObject();
    return nullptr;
}

engine::Vec3 AutoPlayerSight::StandPoint(engine::Vec3 p, float search) {
    engine::NavMeshHit hit;
    // The position is used only when both the call and the hit report success. Otherwise the point
    // is dropped to height 0, so (2, 1.5, 3) becomes (2, 0, 3), which may not be walkable.
    if (engine::NavMesh::SamplePosition(p, hit, search) && hit.hit) return hit.position;
    return {p.x, 0, p.z};
}

} // namespace app
