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
    // Played again within stepWindow seconds, the sound climbs to the next of its numbered clips
    // (clip + "1" .. clip + pitchSteps) and stays on the last; a longer pause starts from the clip.
    int pitchSteps = 0;
    float stepWindow = 0.6f;
    // A play sooner than this after the last start is dropped: cash paid out in a quick stream is
    // heard as coins counted, not as a buzz of restarts. 0: every play restarts the sound.
    float minInterval = 0;
    engine::Handle<engine::AudioSource> source;
    int step = 0;             // the numbered clip played last; 0: the clip itself
    float lastPlayed = -1e9f; // game time of the last start

    void Describe(engine::FieldVisitor& v) {
        v.Field("name", name);
        v.Field("loop", loop);
        v.Field("clip", clip);
        v.Field("volume", volume);
        v.Field("pitchSteps", pitchSteps);
        v.Field("stepWindow", stepWindow);
        v.Field("minInterval", minInterval);
    }
};

} // namespace curator
