#pragma once
#include "engine/Component.h"

namespace curator {

// Turns a world-space label or panel towards the main camera after the frame's movements, while the
// museum is on screen.
class FaceCameraUIController : public engine::Component {
    ENGINE_COMPONENT(FaceCameraUIController)
public:
    void LateUpdate() override;
};

} // namespace curator
