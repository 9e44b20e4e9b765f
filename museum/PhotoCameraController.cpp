/*
 * Plays a flash as a coroutine: after the delay the light goes on, its range follows a curve over
 * half a second, and it goes off again.
 */
#include "museum/PhotoCameraController.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/RenderSettings.h"
#include "engine/Time.h"

#include <cmath>

namespace curator {

ENGINE_REGISTER_COMPONENT(PhotoCameraController);

void PhotoCameraController::Describe(engine::FieldVisitor& v) {
    v.Field("spotLight", spotLight);
}

void PhotoCameraController::Flash(float delay) {
    StartCoroutine(DoFlash(0.5f, delay));
}

// A narrow bell curve centred on t = 1: t = 0.5 gives almost 0, 0.9 about 6.1 and 1 the full 10.
float PhotoCameraController::GetFlashRange(float t) {
    return PEAK_RANGE * std::exp(-(t - 1) * (t - 1) / 0.02f);
}

engine::Routine PhotoCameraController::DoFlash(float duration, float delay) {
    float t = 0;
    float rate = 1 / duration;
    if (delay > 0) co_await engine::WaitForSeconds{delay};
    ShowLight(true);
    // The last step may carry t slightly past 1, just beyond the peak.
    while (t <= 1) {
        t += engine::Time::deltaTime() * rate;
        if (spotLight) spotLight->range = GetFlashRange(t);
        co_await engine::NextFrame{};
    }
    ShowLight(false);
    if (spotLight) spotLight->range = 0;
}

void PhotoCameraController::ShowLight(bool show) {
    if (spotLight) spotLight->gameObject().SetActive(show);
}

} // namespace curator
