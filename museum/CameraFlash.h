#pragma once
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace engine {
class Image;
}

namespace curator {

// A white interface image that flashes opaque and fades out when doCameraFlash is set. A request
// made while a flash runs is dropped.
class CameraFlash : public engine::Component {
    ENGINE_COMPONENT(CameraFlash)
public:
    float flashTimelength = 0.2f;
    bool doCameraFlash = false;
    engine::Handle<engine::Image> flashImage;
    float startTime = 0;
    bool flashing = false;

    void Describe(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;
    void Flash();

private:
    engine::Routine Fade();
    void SetAlpha(float alpha);
};

} // namespace curator
