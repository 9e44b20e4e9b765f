#include "player/CameraController.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/RenderSettings.h"
#include "engine/Time.h"
#include "services/LightManager.h"

#include <algorithm>
#include <cmath>

namespace curator {

ENGINE_REGISTER_COMPONENT(CameraController);

void CameraController::Describe(engine::FieldVisitor& v) {
    v.Field("target", target);
    v.Field("center", center);
    v.Field("left", left);
    v.Field("right", right);
    v.Field("followSpeed", followSpeed);
    v.Field("cameraSwitchLimit", cameraSwitchLimit);
    v.Field("tutorialCameras", tutorialCameras);
}

void CameraController::Awake() {
    cameraPosition = CameraPosition::Center;
}

void CameraController::Start() {
    if (hasBeenInitialized) return;
    hasBeenInitialized = true;
    if (target) offset = transform().position() - target->transform().position();
}

void CameraController::Update() {
    if (!target || !shouldFollowTarget) return;
    transform().SetPosition(target->transform().position() + offset);
}

engine::GameObject* CameraController::TutorialCamera(int index) const {
    if (index < 0 || index >= static_cast<int>(tutorialCameras.size())) return nullptr;
    return tutorialCameras[static_cast<size_t>(index)].get();
}

void CameraController::SetCameraTarget(int index, engine::GameObject* viewpointTarget) {
    engine::GameObject* viewpoint = TutorialCamera(index);
    if (!viewpoint || !viewpointTarget) return;
    engine::Vec3 aim = viewpointTarget->transform().position();
    viewpoint->transform().SetPosition(aim + engine::math::Up() * VIEWPOINT_HEIGHT +
                                       engine::math::Right() * VIEWPOINT_SIDE);
    viewpoint->transform().LookAt(aim);
}

// Viewpoint 0 looks into the dark warehouse, viewpoint 1 out at the lit museum; the others keep the
// light. The fade runs from the light where the player stands to the viewpoint's and back to where it
// started: from the museum to viewpoint 0 that is 1 - t out and t back, from the warehouse to viewpoint
// 1 t out and 1 - t back, and a flight to the level the player already has leaves the light alone
// rather than ending it in the wrong one.
CameraController::InterpolationFunction CameraController::LightEffect(int index, bool wayOut, float start) {
    if (index != 0 && index != 1) return {};
    float viewpoint = index == 0 ? 0.0f : 1.0f;
    float from = wayOut ? start : viewpoint;
    float to = wayOut ? viewpoint : start;
    return [from, to](float t) { return from + (to - from) * t; };
}

// Where the ambient light stands between the warehouse (0) and museum (1) levels.
float CameraController::CurrentLightMix() {
    LightManager* light = LightManager::Instance;
    if (!light) return 1;
    float span = light->museumAmbientLight - light->warehouseAmbientLight;
    if (std::abs(span) < 1e-6f) return 1;
    float grey = engine::RenderSettings::ambientLight().r;
    return std::clamp((grey - light->warehouseAmbientLight) / span, 0.0f, 1.0f);
}

void CameraController::SwitchToTutorialCamera(int index, CompletionFunction completion) {
    StopAllCoroutines();
    engine::GameObject* viewpoint = TutorialCamera(index);
    if (!viewpoint) return;
    // Home is the follow pose, with the light it had. A zoom that cuts short another one's flight starts
    // from a pose half way and must not take it for home: the flight back would end in a jump, a lasting
    // tilt and, after a viewpoint of the other light level, the wrong light.
    if (shouldFollowTarget) {
        previousPosition = transform().position();
        previousRotation = transform().rotation();
        previousLightMix_ = CurrentLightMix();
    }
    shouldFollowTarget = false;
    engine::Handle<CameraController> self(this);
    float light = previousLightMix_;
    auto wayBack = LightEffect(index, false, light);
    auto arrived = [self, wayBack, completion] {
        if (CameraController* rig = self.get())
            rig->SwitchToPreviousCamera(HOLD_DURATION, wayBack, completion);
    };
    StartCoroutine(SwitchTo(LightEffect(index, true, light), arrived, viewpoint->transform().position(),
                            viewpoint->transform().rotation(), FLIGHT_DURATION, 0));
}

void CameraController::SwitchToPreviousCamera(float delay, InterpolationFunction lightEffect,
                                              CompletionFunction completion) {
    StopAllCoroutines();
    engine::Handle<CameraController> self(this);
    auto back = [self, completion] {
        if (CameraController* rig = self.get()) rig->shouldFollowTarget = true;
        if (completion) completion();
    };
    StartCoroutine(
        SwitchTo(std::move(lightEffect), back, previousPosition, previousRotation, FLIGHT_DURATION, delay));
}

engine::Routine CameraController::SwitchTo(InterpolationFunction lightEffect, CompletionFunction completion,
                                           engine::Vec3 targetPosition, engine::Quat targetRotation,
                                           float duration, float delay) {
    engine::Vec3 startPosition = transform().position();
    engine::Quat startRotation = transform().rotation();
    if (delay > 0) co_await engine::WaitForSeconds{delay};
    float t = 0;
    float rate = 1 / duration;
    while (true) {
        t += engine::Time::deltaTime() * rate;
        float c = std::clamp(t, 0.0f, 1.0f);
        float s = c * c * (3 - 2 * c);
        transform().SetPosition(startPosition + (targetPosition - startPosition) * s);
        transform().SetRotation(engine::math::Slerp(startRotation, targetRotation, s));
        // The light gets the unclamped progress, so the last frame may overshoot a little.
        if (lightEffect) ApplyLight(lightEffect(t));
        co_await engine::NextFrame{};
        if (t >= 1) break;
    }
    if (completion) completion();
}

void CameraController::ApplyLight(float mix) {
    if (LightManager::Instance) LightManager::Instance->SetAmbientLight(mix);
}

} // namespace curator
