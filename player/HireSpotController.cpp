/*
 * Restores, sells and applies a spot that switches scene objects on and off. Start compares the
 * stored remainder with the price to see whether the spot is new, partly paid or bought. Payments
 * are passed on to UserManager under the identifier, and both a purchase and a later start with
 * nothing left to pay go through Activate.
 */
#include "player/HireSpotController.h"

#include "core/MainUIController.h"
#include "core/UserManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "museum/ActivableController.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(HireSpotController);

namespace {
constexpr int HIRE_XP_REWARD = 10;
}

void HireSpotController::Describe(engine::FieldVisitor& v) {
    SpotController::Describe(v);
    v.Field("identifier", identifier);
    v.Field("description", description);
    v.Field("xpRewardType", xpRewardType);
    v.Field("activateItems", activateItems);
    v.Field("deactivateItems", deactivateItems);
    v.Field("activableController", activableController);
}

void HireSpotController::Start() {
    // Without an identifier there is no key to store under, so the base class is not started
    // either.
    if (identifier.empty()) return;
    UserManager* user = UserManager::Instance;
    int stored = user ? user->GetHireCashleft(identifier) : NEVER_SEEN;
    if (stored == 0) {
        Activate();
        world().Destroy(&gameObject());
    } else if (stored == NEVER_SEEN) {
        cashLeft = price;
        if (user) user->SetHireCashLeft(identifier, price);
    } else {
        cashLeft = stored;
    }
    SpotController::Start();
}

void HireSpotController::DecreaseCashLeft(int nCash) {
    if (!identifier.empty() && UserManager::Instance)
        UserManager::Instance->DecreaseHireCashLeft(identifier, nCash);
}

void HireSpotController::DidBuySpot() {
    // The XP display belongs to the purchase alone; Start calls Activate directly, so a restart
    // does not show it again.
    Activate();
    if (xpRewardType != XpRewardType::None && MainUIController::Instance)
        MainUIController::Instance->ShowXpRewardUI(xpRewardType, HIRE_XP_REWARD, true);
}

void HireSpotController::Activate() {
    // Switching on comes first, so an object in both lists ends up off.
    for (const auto& item : activateItems)
        if (item) item->SetActive(true);
    for (const auto& item : deactivateItems)
        if (item) item->SetActive(false);
    if (activableController) activableController->Activate(true);
}

// The description is appended as it is, so it must read on from the sentence: level 5 and "a
// guard" give "Reach level 5 to unlock a guard".
std::string HireSpotController::GetLockedSpotDescription() const {
    return "Reach level " + std::to_string(level) + " to unlock " + description;
}

} // namespace curator
