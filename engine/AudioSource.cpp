/*
 * Plays a named clip through the current audio backend and keeps the handle it returns, by which
 * later stops and volume changes find that sound.
 */
#include "engine/AudioSource.h"

#include "engine/Audio.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"

namespace engine {

void AudioSource::Describe(FieldVisitor& v) {
    v.Field("clip", clip);
    v.Field("volume", volume);
    v.Field("loop", loop);
    v.Field("playOnAwake", playOnAwake);
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Play() {
    AudioBackend& audio = Audio::Backend();
    // Starting again cuts the sound already playing, so one source is never heard twice at once.
    if (channel_ >= 0 && audio.IsPlaying(channel_)) audio.Stop(channel_);
    // With an empty clip, Play only silences the old sound.
    channel_ = clip.empty() ? -1 : audio.Play(clip, volume, loop);
}

void AudioSource::Stop() {
    if (channel_ < 0) return;
    if (Audio::Backend().IsPlaying(channel_)) Audio::Backend().FadeOut(channel_);
    // Forgotten at once, so isPlaying is false even while the fade is still heard.
    channel_ = -1;
}

bool AudioSource::isPlaying() const {
    return channel_ >= 0 && Audio::Backend().IsPlaying(channel_);
}

void AudioSource::SetVolume(float v) {
    // Kept even when nothing plays: the next Play starts at this volume.
    volume = v;
    if (channel_ >= 0) Audio::Backend().SetVolume(channel_, v);
}

ENGINE_REGISTER_COMPONENT(AudioSource);

} // namespace engine
