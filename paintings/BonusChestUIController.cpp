/*
 * Runs the panel that sells an opening of the bonus chest. UpdateUI places the panel and decides
 * from the player's cash and the stock of free paintings whether its button can be pressed.
 * OpenChest then charges the price, asks the painting manager to open the chest and hides the
 * panel through its animator.
 */
#include "paintings/BonusChestUIController.h"

#include "core/UserManager.h"
#include "engine/Animator.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/widgets/Button.h"
#include "paintings/BonusChestController.h"
#include "paintings/PaintingManager.h"
#include "services/Extensions.h"
#include "services/Utility.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(BonusChestUIController);

BonusChestUIController::BonusChestUIController() {
    RegisterOperation("OpenChest", [this] { OpenChest(); });
}

void BonusChestUIController::Describe(engine::FieldVisitor& v) {
    v.Field("chestButton", chestButton);
}

void BonusChestUIController::Awake() {
    animator = gameObject().GetComponentInChildren<engine::Animator>(true);
}

bool BonusChestUIController::HasPaintingToGive() {
    // A missing manager counts as nothing to give, so the button is disabled and OpenChest returns
    // before charging.
    return PaintingManager::Instance && !PaintingManager::Instance->GetFreePaintingControllers().empty();
}

void BonusChestUIController::UpdateUI(engine::Vec2 position) {
    transform().SetPosition({position.x, position.y, 0});
    int cash = UserManager::Instance ? UserManager::Instance->GetCash() : 0;
    // With a painting free, 800 in cash enables the button and 799 does not. Without a user
    // manager cash counts as 0, which disables it.
    if (engine::Button* button = chestButton.get())
        Extensions::Enable(button, cash >= BonusChestController::CHEST_PRICE && HasPaintingToGive());
}

void BonusChestUIController::OpenChest() {
    // With every painting on a wall the chest would take the price and stay open with nothing in it,
    // for good: nothing could be restored to let it close again.
    if (!HasPaintingToGive()) return;
    if (UserManager::Instance) UserManager::Instance->AddCash(-BonusChestController::CHEST_PRICE, true);
    Utility::HapticVibration(HapticEvent::Purchase);
    if (PaintingManager::Instance) PaintingManager::Instance->OpenBonusChest(true);
    Hide();
}

void BonusChestUIController::Hide() {
    if (engine::Animator* a = animator.get()) a->SetTrigger("hide");
}

} // namespace curator
