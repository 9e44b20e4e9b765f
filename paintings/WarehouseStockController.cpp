#include "paintings/WarehouseStockController.h"

#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/UserManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "museum/MuseumManager.h"
#include "museum/MuseumRoomController.h"
#include "paintings/PaintingController.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(WarehouseStockController);

void WarehouseStockController::Describe(engine::FieldVisitor& v) {
    v.Field("paintings", paintings);
    v.Field("arrivalRooms", arrivalRooms);
    v.Field("arrivalLevels", arrivalLevels);
    v.Field("slots", slots);
    v.Field("away", away);
    v.Field("checkInterval", checkInterval);
}

void WarehouseStockController::Start() {
    Arrange();
}

// Polled rather than told: rooms open, paintings leave with the player or the chest and come back
// from the examination room, and each of those has its own path; a look a second costs little.
void WarehouseStockController::Update() {
    if (engine::Time::time() < nextCheck_) return;
    nextCheck_ = engine::Time::time() + checkInterval;
    if (GameManager::Instance && !GameManager::Instance->IsMuseumOpen()) return;
    Arrange();
}

bool WarehouseStockController::HasArrived(size_t index) const {
    int level = index < arrivalLevels.size() ? arrivalLevels[index] : 1;
    if (level > 1 && LevelManager::CurrentLevelId() < level) return false;
    int room = index < arrivalRooms.size() ? arrivalRooms[index] : 1;
    if (room <= 1) return true;
    MuseumManager* museum = MuseumManager::Instance;
    MuseumRoomController* controller = museum ? museum->GetMuseumRoomController(room) : nullptr;
    // A room the museum does not have brings nothing; without a museum everything is there.
    if (!museum) return true;
    return controller && controller->IsOpen();
}

bool WarehouseStockController::IsInStock(const PaintingController& painting) const {
    if (painting.isAttached || painting.hasBeenRestored || painting.hasBeenBonusSelected) return false;
    const engine::GameObject* parent = painting.gameObject().parent();
    return parent == &gameObject() || (away && parent == away.get());
}

// A painting keeps the slot it has while it stays in stock, so nothing moves under the player's eyes;
// a slot that empties takes the next arrival in stock order.
void WarehouseStockController::Arrange() {
    // The tutorial stands one painting of the stock on its easel and hides the others itself.
    if (UserManager::Instance && UserManager::Instance->ShouldShowTutorial()) return;
    slotOf_.resize(paintings.size(), -1);
    std::vector<bool> taken(slots.size(), false);
    std::vector<size_t> waiting;
    for (size_t i = 0; i < paintings.size(); ++i) {
        PaintingController* painting = paintings[i].get();
        if (!painting || !IsInStock(*painting) || !HasArrived(i)) {
            slotOf_[i] = -1;
            continue;
        }
        int s = slotOf_[i];
        if (s >= 0 && s < static_cast<int>(slots.size()) && !taken[static_cast<size_t>(s)])
            taken[static_cast<size_t>(s)] = true;
        else
            slotOf_[i] = -1, waiting.push_back(i);
    }
    size_t next = 0;
    for (size_t i : waiting) {
        while (next < slots.size() && taken[next])
            ++next;
        if (next >= slots.size()) break;
        taken[next] = true;
        slotOf_[i] = static_cast<int>(next);
    }
    for (size_t i = 0; i < paintings.size(); ++i)
        if (PaintingController* painting = paintings[i].get())
            if (IsInStock(*painting)) Place(painting->gameObject(), slotOf_[i]);
}

void WarehouseStockController::Place(engine::GameObject& painting, int slot) {
    engine::GameObject* place = slot >= 0 ? slots[static_cast<size_t>(slot)].get() : nullptr;
    if (place) {
        if (painting.parent() != &gameObject()) painting.SetParent(&gameObject(), false);
        painting.transform().SetLocalPosition(place->transform().localPosition());
        painting.transform().SetLocalRotation(place->transform().localRotation());
        painting.SetActive(true);
    } else if (engine::GameObject* store = away.get()) {
        if (painting.parent() != store) painting.SetParent(store, false);
        painting.SetActive(false);
    }
}

} // namespace curator
