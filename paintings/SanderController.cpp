/*
 * Paints with a sanding pad while the tool is switched on. Touches go to ToolController first,
 * which handles movement, the table hit and the switching; Stroke then paints at the pad from that
 * state. While enabled, Update reports progress for this tool's step, and vibration follows the
 * switch.
 */
#include "paintings/SanderController.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/painting/PaintSphere.h"
#include "services/Utility.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(SanderController);

SanderController::SanderController() {
    RegisterOperation("Vibrate", [this] { Vibrate(); });
}

void SanderController::Describe(engine::FieldVisitor& v) {
    ToolController::Describe(v);
    v.Field("paintLocation", paintLocation);
}

void SanderController::Update() {
    if (isEnabled) UpdatePaintProgress(STEP_INDEX);
}

void SanderController::HandleTouchDown(engine::Vec2 position) {
    ToolController::HandleTouchDown(position);
    Stroke();
}

void SanderController::HandleDrag(engine::Vec2 position) {
    ToolController::HandleDrag(position);
    Stroke();
}

void SanderController::Stroke() {
    engine::PaintSphere* sphere = paintSphere.get();
    engine::GameObject* pad = paintLocation.get();
    if (!isEnabled || !sphere || !pad) return;
    // The hit normal points out of the surface, so its negative turns the sphere to face into it.
    engine::Quat facing = engine::math::LookRotation(-lastHit.normal);
    sphere->HandleHitPoint(false, 0, 1, 0, pad->transform().position(), facing);
}

void SanderController::EnableTool(bool enable, bool forced) {
    // The base method overwrites isForced with what it is given, so the old value is passed along
    // to keep an earlier forced stop.
    ToolController::EnableTool(enable, isForced || forced);
    SwitchVibration(enable);
}

void SanderController::Vibrate() {
    Utility::HapticVibration();
}

} // namespace curator
