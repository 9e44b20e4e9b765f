#pragma once
#include "engine/Component.h"
#include "engine/widgets/Image.h"

namespace curator {

// One on/off switch: the track's sprite shows the state and the knob sits right (on) or left (off).
class SwitchUIController : public engine::Component {
    ENGINE_COMPONENT(SwitchUIController)
public:
    engine::Handle<engine::Image> backgroundImage;
    engine::Handle<engine::Image> buttonImage;
    bool isEnabled = false;

    void Describe(engine::FieldVisitor& v) override;
    void UpdateUI();
    void SwitchState();
    void SetEnabled(bool value);
    bool IsEnabled() const { return isEnabled; }
};

} // namespace curator
