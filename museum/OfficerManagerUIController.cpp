/*
 * Fills and drives the panel that raises the entrance price. UpdateUI places it and derives its
 * texts and button state from the player's price and cash; IncreasePrice takes the cost and raises
 * the price. The panel stores neither figure, so a change shows at the next UpdateUI.
 */
#include "museum/OfficerManagerUIController.h"

#include "core/UserManager.h"
#include "engine/Animator.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Text.h"
#include "services/Extensions.h"
#include "services/Utility.h"

#include <string>

namespace curator {

ENGINE_REGISTER_COMPONENT(OfficerManagerUIController);

OfficerManagerUIController::OfficerManagerUIController() {
    RegisterOperation("IncreasePrice", [this] { IncreasePrice(); });
}

void OfficerManagerUIController::Describe(engine::FieldVisitor& v) {
    v.Field("entrancePriceText", entrancePriceText);
    v.Field("increasePriceText", increasePriceText);
    v.Field("increaseTitleText", increaseTitleText);
    v.Field("increasePriceButton", increasePriceButton);
}

// Takes the first animator found at or below a direct child, in child order. With none, Hide does
// nothing.
void OfficerManagerUIController::Awake() {
    for (engine::GameObject* child : gameObject().children())
        if (auto* found = child->GetComponentInChildren<engine::Animator>(true)) {
            animator = found;
            break;
        }
}

// Keyed by the present price: the step up from 2 costs 250. The default covers price 1.
int OfficerManagerUIController::GetIncreasePrice(int p) {
    switch (p) {
    case 2:
        return 250;
    case 3:
        return 600;
    case 4:
        return 1800;
    default:
        return 100;
    }
}

void OfficerManagerUIController::UpdateUI(float x, float y) {
    transform().SetPosition(engine::Vec3(x, y, 0));
    UserManager* user = UserManager::Instance;
    int p = user ? user->GetEntrancePrice() : 1;
    // With p at 2, below MAX_ENTRANCE_PRICE, 250 in cash enables the button and 249 does not.
    int price = GetIncreasePrice(p);
    if (entrancePriceText) entrancePriceText->text = std::to_string(p);
    if (increaseTitleText) increaseTitleText->text = p < MAX_ENTRANCE_PRICE ? "INCREASE" : "MAX";
    if (increasePriceText) increasePriceText->text = p > MAX_ENTRANCE_PRICE - 1 ? "-" : std::to_string(price);
    bool affordable = user && p < MAX_ENTRANCE_PRICE && user->GetCash() >= price;
    if (increasePriceButton) Extensions::Enable(increasePriceButton.get(), affordable);
}

void OfficerManagerUIController::IncreasePrice() {
    UserManager* user = UserManager::Instance;
    if (!user) return;
    // The charge comes before the increase because the cost depends on the current price: read
    // after a step from 2 to 3, it would be 600 instead of 250.
    user->AddCash(-GetIncreasePrice(user->GetEntrancePrice()), true);
    user->IncreaseEntrancePrice();
    Utility::HapticVibration(HapticEvent::Purchase);
}

void OfficerManagerUIController::Hide() {
    if (animator) animator->SetTrigger("hide");
}

} // namespace curator
