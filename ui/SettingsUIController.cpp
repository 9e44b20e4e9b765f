/*
 * Connects the settings switches to the stored user preferences. Start copies the preferences into
 * the switches, and from then on each Switch method flips its switch and writes the new state
 * back. Music is the one setting that is also passed on to the audio manager here. A switch
 * missing from the scene is skipped without affecting the others.
 */
#include "ui/SettingsUIController.h"

#include "core/UserManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "services/AudioManager.h"

namespace curator {

SettingsUIController::SettingsUIController() {
    // The switches' buttons reach these by name from the scene.
    RegisterOperation("SwitchMusicState", [this] { SwitchMusicState(); });
    RegisterOperation("SwitchSoundState", [this] { SwitchSoundState(); });
    RegisterOperation("SwitchVibrationState", [this] { SwitchVibrationState(); });
    RegisterOperation("SwitchEdgePointersState", [this] { SwitchEdgePointersState(); });
    RegisterOperation("Hide", [this] { Hide(); });
}

void SettingsUIController::Describe(engine::FieldVisitor& v) {
    v.Field("musicSwitchController", musicSwitchController);
    v.Field("soundSwitchController", soundSwitchController);
    v.Field("vibrationSwitchController", vibrationSwitchController);
    v.Field("edgePointersSwitchController", edgePointersSwitchController);
}

void SettingsUIController::Awake() {
    animator = gameObject().GetComponentInChildren<engine::Animator>(true);
}

void SettingsUIController::Start() {
    UserManager* user = UserManager::Instance;
    // Without a user manager the switches keep the state they already have.
    if (!user) return;
    if (auto* s = musicSwitchController.get()) s->SetEnabled(user->ShouldPlayMusic());
    if (auto* s = soundSwitchController.get()) s->SetEnabled(user->ShouldPlaySounds());
    if (auto* s = vibrationSwitchController.get()) s->SetEnabled(user->ShouldPlayVibrations());
    if (auto* s = edgePointersSwitchController.get()) s->SetEnabled(user->ShouldShowEdgePointers());
}

void SettingsUIController::SwitchMusicState() {
    auto* s = musicSwitchController.get();
    if (!s) return;
    // The flip has to come first, because the calls below read the new state from the switch
    // itself.
    s->SwitchState();
    // The two managers are checked separately, so the music still reacts when the preference
    // cannot be stored, and the other way round.
    if (AudioManager::Instance) AudioManager::Instance->PlayBackgroundMusic(s->IsEnabled());
    if (UserManager::Instance) UserManager::Instance->SetShouldPlayMusic(s->IsEnabled());
}

void SettingsUIController::SwitchSoundState() {
    auto* s = soundSwitchController.get();
    if (!s) return;
    s->SwitchState();
    // Only the preference is written here; nothing is told to the audio manager, unlike with
    // music.
    if (UserManager::Instance) UserManager::Instance->SetShouldPlaySounds(s->IsEnabled());
}

void SettingsUIController::SwitchVibrationState() {
    auto* s = vibrationSwitchController.get();
    if (!s) return;
    s->SwitchState();
    if (UserManager::Instance) UserManager::Instance->SetShouldPlayVibrations(s->IsEnabled());
}

void SettingsUIController::SwitchEdgePointersState() {
    auto* s = edgePointersSwitchController.get();
    if (!s) return;
    s->SwitchState();
    if (UserManager::Instance) UserManager::Instance->SetShouldShowEdgePointers(s->IsEnabled());
}

void SettingsUIController::Hide() {
    // This only fires the animator's trigger and deactivates nothing itself, so the animator must
    // have a trigger with exactly this name. Without an animator the call does nothing.
    if (auto* a = animator.get()) a->SetTrigger("hide");
}

ENGINE_REGISTER_COMPONENT(SettingsUIController);

} // namespace curator
