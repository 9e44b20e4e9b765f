#include "player/FaceCameraUIController.h"

#include "core/GameManager.h"
#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(FaceCameraUIController);

void FaceCameraUIController::LateUpdate() {
    if (!GameManager::Instance || !GameManager::Instance->IsMuseumOpen()) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    transform().LookAt(camera->transform().position());
    // A canvas is read from its back side when its forward faces the viewer; half a turn un-mirrors it.
    transform().Rotate({0, 180, 0});
}

} // namespace curator
