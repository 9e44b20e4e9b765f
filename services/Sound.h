#pragma once
#include "engine/AudioSource.h"
#include "engine/Fields.h"

#include <string>

namespace curator {

// One named sound of the audio manager's list; its source is made at start-up.
class Sound {
public:
    std::string name; // compared exactly
    bool loop = false;
    std::string clip; // a clip under assets/Resources/Sounds, without extension
    float volume = 1; // 0..1
    engine::Handle<engine::AudioSource> source;

    void Describe(engine::FieldVisitor& v) {
        v.Field("name", name);
        v.Field("loop", loop);
        v.Field("clip", clip);
        v.Field("volume", volume);
    }
};

} // namespace curator
