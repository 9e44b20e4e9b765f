/*
 * Creates an audio source for each configured sound in Awake and then plays or stops it by name.
 * Start comes after that and begins the background music if the user's setting allows it. Names
 * that are not in the list are ignored without an error.
 */
#include "services/AudioManager.h"

#include "core/Singleton.h"
#include "core/UserManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(AudioManager);

void AudioManager::Describe(engine::FieldVisitor& v) {
    v.Field("sounds", sounds);
}

void AudioManager::Awake() {
    // A manager whose claim fails makes no sources, so its Play and Stop calls have no effect.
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
}

void AudioManager::OnDestroy() {
    Singleton::Release(Instance, this);
}

void AudioManager::Start() {
    if (UserManager::Instance && UserManager::Instance->shouldPlayMusic) PlayBackgroundMusic(true);
}

// With duplicate names the first entry wins. The pointer refers into the vector, so it must not be
// kept across a change to the list.
Sound* AudioManager::Find(const std::string& name) {
    for (Sound& sound : sounds)
        if (sound.name == name) return &sound;
    return nullptr;
}

void AudioManager::Play(const std::string& name) {
    if (Sound* sound = Find(name); sound && sound->source) sound->source->Play();
}

void AudioManager::Stop(const std::string& name) {
    if (Sound* sound = Find(name); sound && sound->source) sound->source->Stop();
}

void AudioManager::PlayBackgroundMusic(bool play) {
    if (play)
        Play(BACKGROUND);
    else
        Stop(BACKGROUND);
}

} // namespace curator
