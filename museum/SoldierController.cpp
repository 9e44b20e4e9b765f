/*
 * Fetches the animator at start and leaves all further movement to the idle loop shared with other
 * staff.
 */
#include "museum/SoldierController.h"

#include "engine/Animator.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "museum/StaffIdleRoutine.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(SoldierController);

void SoldierController::Start() {
    animator = gameObject().GetComponentInChildren<engine::Animator>();
    StartCoroutine(StaffIdleRoutine::Run(animator));
}

} // namespace curator
