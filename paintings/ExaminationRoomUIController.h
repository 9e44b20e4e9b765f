#pragma once
// Minimal stand-in: only what the screen flow calls. The paintings subsystem replaces it.
#include "engine/Component.h"

namespace curator {

class PaintingController;

class ExaminationRoomUIController : public engine::Component {
    ENGINE_COMPONENT(ExaminationRoomUIController)
public:
    void UpdateUI(PaintingController*) {}
};

} // namespace curator
