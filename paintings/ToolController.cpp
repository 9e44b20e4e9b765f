/*
 * Moves a workshop tool with the finger, switches it on while touched and ends the step once
 * enough is painted. Touches are cast onto the artist table; the first hit sets a reference point,
 * and drags move the tool by the scaled distance from it. EnableTool is virtual, so derived tools
 * can add effects to the base switching. A forced stop blocks further touches until ResetTool
 * clears it.
 */
#include "paintings/ToolController.h"

#include "core/UserManager.h"
#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/painting/ChangeCounter.h"
#include "engine/painting/PaintSphere.h"
#include "engine/physics/Physics.h"
#include "paintings/WorkshopManager.h"
#include "paintings/WorkshopUIController.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(ToolController);

void ToolController::Describe(engine::FieldVisitor& v) {
    v.Field("powerButton", powerButton);
    v.Field("paintSphere", paintSphere);
    v.Field("powerButtonMaterials", powerButtonMaterials);
    v.Field("screenMargin", screenMargin);
}

void ToolController::Awake() {
    startPosition = transform().position();
    if (engine::GameObject* lamp = powerButton.get())
        powerButtonRenderer = lamp->GetComponent<engine::MeshRenderer>();
}

bool ToolController::CastOnTable(engine::Vec2 screen, engine::RaycastHit& hit, engine::Vec3& point) const {
    engine::Camera* camera =
        WorkshopManager::Instance ? WorkshopManager::Instance->GetCurrentCamera() : nullptr;
    if (!camera) return false;
    engine::Ray ray = camera->ScreenPointToRay(screen);
    if (!engine::Physics::Raycast(ray, hit, RAY_LENGTH, engine::Layers::Mask(engine::Layers::ArtistTable)))
        return false;
    engine::Vec3 up = hit.gameObject ? hit.gameObject->transform().up() : engine::math::Up();
    // The point is lifted by the table's up vector, while hit keeps the true contact point.
    point = hit.point + up;
    return true;
}

void ToolController::HandleTouchDown(engine::Vec2 position) {
    if (isForced) return;
    engine::RaycastHit hit;
    engine::Vec3 point;
    if (CastOnTable(position, hit, point)) {
        hasTouchDown = true;
        lastHit = hit;
        lastTouchPosition = point;
    }
    EnableTool(true, false);
}

void ToolController::HandleDrag(engine::Vec2 position) {
    if (isForced) return;
    // A drag without a reference point acts as a touch down: the press may have missed the table,
    // and moving now would measure from a stale position.
    if (!hasTouchDown) {
        HandleTouchDown(position);
        return;
    }
    engine::RaycastHit hit;
    engine::Vec3 point;
    if (!CastOnTable(position, hit, point)) return;
    lastHit = hit;
    engine::Vec3 candidate = transform().position() + (point - lastTouchPosition) / MOTION_DIVIDER;
    // The cast succeeded, so the manager and camera exist and need no further check.
    engine::Camera* camera = WorkshopManager::Instance->GetCurrentCamera();
    engine::Vec3 viewport = camera->WorldToViewportPoint(candidate);
    float lo = screenMargin, hi = 1 - screenMargin;
    // With a margin of 0.1, x and y must lie from 0.1 to 0.9; z above zero keeps the tool in front
    // of the camera.
    if (viewport.z > 0 && viewport.x >= lo && viewport.x <= hi && viewport.y >= lo && viewport.y <= hi) {
        transform().SetPosition(candidate);
        // Updated only with an accepted move, so distance refused at the screen margin still
        // counts in the next drag.
        lastTouchPosition = point;
    }
}

void ToolController::HandleTouchUp() {
    hasTouchDown = false;
    EnableTool(false, false);
}

void ToolController::EnableTool(bool enable, bool forced) {
    isForced = forced;
    isEnabled = enable;
    engine::MeshRenderer* lamp = powerButtonRenderer.get();
    size_t entry = enable ? 1 : 0;
    if (lamp && entry < powerButtonMaterials.size()) lamp->material = powerButtonMaterials[entry];
    if (forced) gameObject().SetActive(false);
}

void ToolController::ResetTool() {
    EnableTool(false, false);
    // Cleared after the call, because an override may pass an earlier forced flag back into the
    // base method.
    isForced = false;
    // A start position of exactly zero is treated as none, and the tool stays where it is.
    if (startPosition != engine::Vec3(0, 0, 0)) transform().SetPosition(startPosition);
}

void ToolController::UpdateTexture(std::shared_ptr<engine::Texture> texture) {
    if (engine::PaintSphere* sphere = paintSphere.get())
        sphere->blendMode = engine::PaintBlend::ReplaceCustom({1, 1, 1, 0}, std::move(texture), {1, 1, 1, 1});
}

void ToolController::SwitchVibration(bool enable) {
    // Cancelled first, so that repeated enabling does not stack timers.
    CancelInvoke("Vibrate");
    bool vibrations = UserManager::Instance && UserManager::Instance->ShouldPlayVibrations();
    if (enable && vibrations && HasOperation("Vibrate")) InvokeRepeating("Vibrate", 0, VIBRATION_RATE);
}

void ToolController::UpdatePaintProgress(int stepIndex) {
    float ratio = engine::ChangeCounter::GetRatio();
    if (ratio >= PAINT_COMPLETION) {
        // The forced stop clears isEnabled, so a tool that checks it in Update does not report the
        // same step again.
        EnableTool(false, true);
        if (WorkshopManager::Instance) WorkshopManager::Instance->DidEndStep(stepIndex);
        ratio = 1;
    }
    if (WorkshopUIController::Instance) WorkshopUIController::Instance->UpdateProgress(ratio);
}

} // namespace curator
