/*
 * Keeps one flag and draws it as a track sprite and a knob position. SwitchState goes through
 * SetEnabled, which redraws after each change; code that writes isEnabled directly must call
 * UpdateUI itself.
 */
#include "ui/SwitchUIController.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/widgets/RectTransform.h"

#include <cmath>

namespace curator {

void SwitchUIController::Describe(engine::FieldVisitor& v) {
    v.Field("backgroundImage", backgroundImage);
    v.Field("buttonImage", buttonImage);
    v.Field("isEnabled", isEnabled);
}

void SwitchUIController::UpdateUI() {
    if (auto* track = backgroundImage.get())
        track->SetSprite(isEnabled ? "Settings/SwitchOn" : "Settings/SwitchOff");
    auto* knob = buttonImage.get();
    auto* rect = knob ? knob->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return;
    engine::Vec2 p = rect->anchoredPosition();
    // Taking the magnitude first makes repeated calls harmless: a knob at -30 goes to 30 when on,
    // and back to -30 when off.
    float x = std::abs(p.x);
    rect->SetAnchoredPosition({isEnabled ? x : -x, p.y});
}

void SwitchUIController::SwitchState() {
    SetEnabled(!isEnabled);
}

void SwitchUIController::SetEnabled(bool value) {
    isEnabled = value;
    UpdateUI();
}

ENGINE_REGISTER_COMPONENT(SwitchUIController);

} // namespace curator
