#pragma once
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace engine {
class Light;
}

namespace curator {

// A visitor's camera prop; its spot light flashes when the visitor takes a photograph.
class PhotoCameraController : public engine::Component {
    ENGINE_COMPONENT(PhotoCameraController)
public:
    static constexpr float PEAK_RANGE = 10;

    engine::Handle<engine::Light> spotLight;

    void Describe(engine::FieldVisitor& v) override;
    void Flash(float delay);
    // The light stays almost dark and peaks at the very end of duration, after delay.
    engine::Routine DoFlash(float duration, float delay);
    void ShowLight(bool show);
    static float GetFlashRange(float t);
};

} // namespace curator
