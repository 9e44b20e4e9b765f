/*
 * Links the turn of the chest body to its reward: DidRotate has the chest give its reward and,
 * after delay, ResetRotation restores the rotation saved in Awake.
 */
#include "paintings/BonusChestAnimatorController.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "paintings/BonusChestController.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(BonusChestAnimatorController);

BonusChestAnimatorController::BonusChestAnimatorController() {
    RegisterOperation("DidRotate", [this] { DidRotate(); });
    // Invoke in DidRotate finds this operation by its name.
    RegisterOperation("ResetRotation", [this] { ResetRotation(); });
}

void BonusChestAnimatorController::Describe(engine::FieldVisitor& v) {
    v.Field("bonusChestController", bonusChestController);
    v.Field("delay", delay);
}

void BonusChestAnimatorController::Awake() {
    startRotation = transform().rotation();
}

void BonusChestAnimatorController::ResetRotation() {
    transform().SetRotation(startRotation);
}

void BonusChestAnimatorController::DidRotate() {
    // The turn back is scheduled first and does not depend on a chest being linked.
    Invoke("ResetRotation", delay);
    if (BonusChestController* chest = bonusChestController.get()) chest->GiveChestReward();
}

} // namespace curator
