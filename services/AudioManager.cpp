/*
 * Gives each listed sound its own audio source and drives the sources by name. Awake must run
 * first: until a sound has its source, a call naming it does nothing, as does an unknown name.
 * Play itself does not look at the player's sounds switch; PlayEffect does, then hands over to
 * Play. Music uses the same named calls: PlayBackgroundMusic sets the starting state, and Update
 * then moves both loops' gains towards whichever loop GetScreenMusic names.
 */
#include "services/AudioManager.h"

#include "core/GameManager.h"
#include "core/Singleton.h"
#include "core/UserManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/widgets/Button.h"
#include "services/Utility.h"

#include <algorithm>
#include <string_view>

namespace curator {

ENGINE_REGISTER_COMPONENT(AudioManager);

void AudioManager::Describe(engine::FieldVisitor& v) {
    v.Field("sounds", sounds);
}

void AudioManager::Awake() {
    if (!Singleton::Claim(Instance, this)) return;
    // The sources' own creation waits until their clip, volume and loop are set.
    world().BeginBatch();
    for (Sound& sound : sounds) {
        auto* source = gameObject().AddComponent<engine::AudioSource>();
        source->clip = sound.clip;
        source->volume = sound.volume;
        source->loop = sound.loop;
        sound.source = source;
    }
    world().EndBatch();
    engine::Button::onBlockedClick = DidTapDisabledButton;
}

void AudioManager::OnDestroy() {
    // Only the instance holding the singleton clears the click hook, so the test has to come
    // before the release.
    if (Instance == this) engine::Button::onBlockedClick = nullptr;
    Singleton::Release(Instance, this);
}

void AudioManager::Start() {
    if (UserManager::Instance && UserManager::Instance->shouldPlayMusic) PlayBackgroundMusic(true);
}

void AudioManager::Update() {
    StepMusic(engine::Time::deltaTime());
}

// The pointer leads into the vector, so it holds only until the list is resized.
Sound* AudioManager::Find(const std::string& name) {
    for (Sound& sound : sounds)
        if (sound.name == name) return &sound;
    return nullptr;
}

void AudioManager::Play(const std::string& name) {
    Sound* sound = Find(name);
    if (!sound || !sound->source) return;
    const float now = engine::Time::time();
    const float since = now - sound->lastPlayed;
    // A dropped play leaves lastPlayed and step alone: with minInterval 0.05, calls at 0, 0.03 and
    // 0.06 s sound at 0 and 0.06.
    if (sound->minInterval > 0 && since < sound->minInterval) return;
    sound->lastPlayed = now;
    if (sound->pitchSteps > 0) {
        // With pitchSteps 3 and plays 0.5 s apart inside a 0.6 s window, step runs 0, 1, 2, 3, 3.
        // The very first play starts at 0, since lastPlayed begins far in the past.
        sound->step = since <= sound->stepWindow ? std::min(sound->step + 1, sound->pitchSteps) : 0;
        sound->source->clip = sound->step == 0 ? sound->clip : sound->clip + std::to_string(sound->step);
    }
    sound->source->Play();
}

void AudioManager::Stop(const std::string& name) {
    if (Sound* sound = Find(name); sound && sound->source) sound->source->Stop();
}

void AudioManager::PlayEffect(const std::string& name) {
    if (UserManager::Instance && UserManager::Instance->ShouldPlaySounds()) Play(name);
}

// Scales the listed volume, which stays unchanged, so repeated calls do not compound: 0.8 at gain
// 0.5 gives 0.4.
void AudioManager::SetGain(const std::string& name, float gain) {
    if (Sound* sound = Find(name); sound && sound->source)
        sound->source->SetVolume(sound->volume * std::clamp(gain, 0.0f, 1.0f));
}

bool AudioManager::IsPlaying(const std::string& name) {
    Sound* sound = Find(name);
    return sound && sound->source && sound->source->isPlaying();
}

void AudioManager::StopEffects() {
    for (Sound& sound : sounds)
        if (sound.source && sound.name != BACKGROUND && sound.name != WORKSHOP_MUSIC) sound.source->Stop();
}

const char* AudioManager::GetScreenMusic() {
    bool workshop = GameManager::Instance && GameManager::Instance->IsWorkshopOpen();
    // Without a workshop entry in the list, the museum's loop plays on in the workshop.
    return workshop && Find(WORKSHOP_MUSIC) ? WORKSHOP_MUSIC : BACKGROUND;
}

// Switching the music on starts the screen's loop from its beginning at full volume, at once; only a
// change of screen fades.
void AudioManager::PlayBackgroundMusic(bool play) {
    musicOn_ = play;
    const char* screen = GetScreenMusic();
    for (MusicFade& m : music_) {
        Stop(m.name);
        m.gain = 0;
        if (!play || std::string_view(m.name) != screen) continue;
        // A gain already at its target leaves StepMusic nothing to fade.
        m.gain = 1;
        SetGain(m.name, 1);
        Play(m.name);
    }
}

void AudioManager::StepMusic(float dt) {
    if (!musicOn_) return;
    const char* screen = GetScreenMusic();
    const float step = dt / MUSIC_FADE;
    for (MusicFade& m : music_) {
        float target = std::string_view(m.name) == screen ? 1.0f : 0.0f;
        if (m.gain == target) continue;
        // Gain 0 marks a stopped loop. One caught halfway through fading out is still playing, so
        // it turns back from its present gain without restarting.
        if (target > 0 && m.gain == 0) {
            SetGain(m.name, 0);
            Play(m.name); // a loop comes back from its beginning
        }
        // The min and max land exactly on the target, which the equality tests on gain rely on.
        m.gain = target > m.gain ? std::min(target, m.gain + step) : std::max(target, m.gain - step);
        SetGain(m.name, m.gain);
        if (m.gain == 0) Stop(m.name);
    }
}

void AudioManager::DidTapDisabledButton() {
    if (Instance) Instance->PlayEffect(ERROR_TAP);
    Utility::HapticVibration(HapticEvent::ErrorTap);
}

} // namespace curator
