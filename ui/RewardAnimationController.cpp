/*
 * Registers OnAnimationEnd by name, so that an animation can call it. The call destroys the whole
 * game object, not just this component.
 */
#include "ui/RewardAnimationController.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(RewardAnimationController);

RewardAnimationController::RewardAnimationController() {
    RegisterOperation("OnAnimationEnd", [this] { OnAnimationEnd(); });
}

void RewardAnimationController::OnAnimationEnd() {
    world().Destroy(&gameObject());
}

} // namespace curator
