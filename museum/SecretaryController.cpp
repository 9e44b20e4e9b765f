/*
 * Looks up the figure's animator at start and hands it to the shared idle loop, which then runs by
 * itself.
 */
#include "museum/SecretaryController.h"

#include "engine/Animator.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "museum/StaffIdleRoutine.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(SecretaryController);

void SecretaryController::Start() {
    animator = gameObject().GetComponentInChildren<engine::Animator>();
    StartCoroutine(StaffIdleRoutine::Run(animator));
}

} // namespace curator
