#pragma once
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace engine {
class Image;
}

namespace curator {

// The virtual joystick: a disc shown where the touch began and a handle that follows the finger, held
// within the disc. Screen pixels, origin bottom-left. Only drawn: the walking speed is the player's.
// The disc grows with the screen as the full-speed drag does, so that its rim stays where the figure
// reaches full speed.
class JoystickUIController : public engine::Component {
    ENGINE_COMPONENT(JoystickUIController)
public:
    engine::Handle<engine::Image> backgroundImage; // the handle's image is its child
    engine::Handle<engine::Image> controllerImage;
    float maxControllerDistance = 0; // from the disc's width at creation, times the screen's scale

    void Describe(engine::FieldVisitor& v) override;
    void Awake() override;

    void Show(bool show);
    void UpdatePosition(engine::Vec2 startPosition, engine::Vec2 currentPosition);

private:
    void FitToScreen();

    float discDistance_ = 0; // maxControllerDistance on the reference screen
};

} // namespace curator
