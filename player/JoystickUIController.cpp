/*
 * Draws the joystick under the finger. Awake measures the disc, Show(true) fits it to the current
 * screen and so sets the handle's limit, and UpdatePosition places disc and handle within that
 * limit.
 */
#include "player/JoystickUIController.h"

#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "player/PlayerController.h"

#include <glm/geometric.hpp>

namespace curator {

ENGINE_REGISTER_COMPONENT(JoystickUIController);

void JoystickUIController::Describe(engine::FieldVisitor& v) {
    v.Field("backgroundImage", backgroundImage);
    v.Field("controllerImage", controllerImage);
}

void JoystickUIController::Awake() {
    if (!backgroundImage) return;
    // Half the width plus 5 %: a disc 200 wide gives 105.
    if (engine::RectTransform* rect = backgroundImage->rectTransform())
        maxControllerDistance = discDistance_ = rect->rect().width * 1.05f * 0.5f;
}

void JoystickUIController::Show(bool show) {
    if (!backgroundImage) return;
    if (show) FitToScreen(); // the window may have changed size since the last touch
    backgroundImage->gameObject().SetActive(show);
}

void JoystickUIController::FitToScreen() {
    const float reach =
        PlayerController::GetFullSpeedDrag(engine::Camera::ScreenSize()) / PlayerController::FULL_SPEED_DRAG;
    // The canvas already scales the disc with the interface; what is left is the drag's own share.
    const float scale = reach / engine::Canvas::ScaleFactor();
    // With a reach of 2 and a canvas factor of 1.6 the local scale is 1.25.
    backgroundImage->transform().SetLocalScale({scale, scale, 1});
    // Worked out from the unscaled distance, so repeated calls do not add up.
    maxControllerDistance = discDistance_ * reach;
}

void JoystickUIController::UpdatePosition(engine::Vec2 startPosition, engine::Vec2 currentPosition) {
    // The disc moves first: the handle is its child and would be carried along if placed before
    // it.
    if (backgroundImage) backgroundImage->transform().SetPosition({startPosition.x, startPosition.y, 0});
    if (!controllerImage) return;
    engine::Vec2 handle = currentPosition;
    engine::Vec2 d = currentPosition - startPosition;
    float distance = glm::length(d);
    // With a limit of 105, a finger 300 to the right leaves the handle 105 to the right.
    if (distance > maxControllerDistance) {
        engine::Vec2 direction = distance > 1e-5f ? d / distance : engine::Vec2{0, 0};
        handle = startPosition + direction * maxControllerDistance;
    }
    controllerImage->transform().SetPosition({handle.x, handle.y, 0});
}

} // namespace curator
