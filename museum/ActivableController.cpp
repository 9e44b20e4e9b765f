/*
 * Records the requested state and applies it to the object, even when nothing changes.
 */
#include "museum/ActivableController.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(ActivableController);

void ActivableController::Activate(bool activate) {
    isActivated = activate;
    gameObject().SetActive(activate);
}

} // namespace curator
