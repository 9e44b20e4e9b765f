/*
 * Passes the end of the lid's closing on to the chest: the operation "DidCloseChest" makes the
 * linked chest start shaking, and does nothing when no chest is linked.
 */
#include "paintings/BonusChestUpAnimatorController.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "paintings/BonusChestController.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(BonusChestUpAnimatorController);

BonusChestUpAnimatorController::BonusChestUpAnimatorController() {
    RegisterOperation("DidCloseChest", [this] { DidCloseChest(); });
}

void BonusChestUpAnimatorController::Describe(engine::FieldVisitor& v) {
    v.Field("bonusChestController", bonusChestController);
}

void BonusChestUpAnimatorController::DidCloseChest() {
    if (BonusChestController* chest = bonusChestController.get()) chest->StartShaking();
}

} // namespace curator
