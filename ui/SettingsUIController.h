#pragma once
#include "engine/Animator.h"
#include "engine/Component.h"
#include "ui/SwitchUIController.h"

namespace curator {

// The panel of the music, sound, vibration and edge-pointer switches; each switch stores its state at once.
class SettingsUIController : public engine::Component {
    ENGINE_COMPONENT(SettingsUIController)
public:
    engine::Handle<SwitchUIController> musicSwitchController;
    engine::Handle<SwitchUIController> soundSwitchController;
    engine::Handle<SwitchUIController> vibrationSwitchController;
    engine::Handle<SwitchUIController> edgePointersSwitchController; // may be missing
    engine::Handle<engine::Animator> animator;

    SettingsUIController();
    void Describe(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

    void SwitchMusicState();
    void SwitchSoundState();
    void SwitchVibrationState();
    void SwitchEdgePointersState();
    void Hide();
};

} // namespace curator
