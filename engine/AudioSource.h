#pragma once
#include "engine/Component.h"

#include <string>

namespace engine {

// A clip by name (a file under assets/Resources/Sounds, without extension) with volume and loop.
// One source never overlaps itself: Play while playing starts the clip again.
class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource)
public:
    std::string clip;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;

    void Describe(FieldVisitor& v) override;
    void Awake() override;
    void OnDisable() override;
    void Play();
    void Stop();
    bool isPlaying() const;
    void SetVolume(float v);

private:
    int channel_ = -1;
};

} // namespace engine
