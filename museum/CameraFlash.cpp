/*
 * Update polls doCameraFlash and hands a request to Flash, which shows the image at full alpha and
 * starts the Fade coroutine; flashing stays set until Fade ends, blocking further requests from
 * Update.
 */
#include "museum/CameraFlash.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/widgets/Image.h"

#include <algorithm>

namespace curator {

ENGINE_REGISTER_COMPONENT(CameraFlash);

// startTime, flashing and flashImage are left out: they are set at run time.
void CameraFlash::Describe(engine::FieldVisitor& v) {
    v.Field("flashTimelength", flashTimelength);
    v.Field("doCameraFlash", doCameraFlash);
}

void CameraFlash::Start() {
    flashImage = gameObject().GetComponent<engine::Image>();
    SetAlpha(0);
}

void CameraFlash::SetAlpha(float alpha) {
    if (flashImage) flashImage->color.a = alpha;
}

void CameraFlash::Update() {
    if (doCameraFlash && !flashing)
        Flash();
    else
        doCameraFlash = false;
}

void CameraFlash::Flash() {
    startTime = engine::Time::time();
    doCameraFlash = false;
    SetAlpha(1);
    flashing = true;
    StartCoroutine(Fade());
}

engine::Routine CameraFlash::Fade() {
    for (;;) {
        float a = (engine::Time::time() - startTime) / flashTimelength;
        // With a length of 0.2, 0.05 seconds in gives a = 0.25 and alpha 0.75. Alpha is set before
        // the exit test, so the last pass leaves it at 0.
        SetAlpha(std::clamp(1 - a, 0.0f, 1.0f));
        if (a > 1) break;
        co_await engine::NextFrame{};
    }
    co_await engine::NextFrame{};
    flashing = false;
}

} // namespace curator
