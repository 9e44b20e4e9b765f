/*
 * Switches its own object off when the HideReward operation runs, which the constructor registers
 * under that name.
 */
#include "paintings/WorkshopRewardController.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(WorkshopRewardController);

WorkshopRewardController::WorkshopRewardController() {
    RegisterOperation("HideReward", [this] { HideReward(); });
}

void WorkshopRewardController::HideReward() {
    gameObject().SetActive(false);
}

} // namespace curator
