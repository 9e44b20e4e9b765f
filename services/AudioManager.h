#pragma once
#include "engine/Component.h"
#include "services/Sound.h"

#include <string>
#include <vector>

namespace curator {

// One audio source per listed sound, played and stopped by name. A sound never overlaps itself:
// playing it again restarts it. The music follows the screen: the museum's loop, or the workshop's
// while the workshop is open, cross-faded when the screen changes.
class AudioManager : public engine::Component {
    ENGINE_COMPONENT(AudioManager)
public:
    static inline AudioManager* Instance = nullptr;
    static constexpr const char* BACKGROUND = "Background";
    static constexpr const char* WORKSHOP_MUSIC = "WorkshopMusic";
    static constexpr const char* COLLECT_COINS = "CollectCoins";
    static constexpr const char* BUY = "Buy";
    static constexpr const char* ERROR_TAP = "Error";
    static constexpr const char* LEVEL_UP = "LevelUp";
    static constexpr const char* CHEST_OPEN = "ChestOpen";
    static constexpr const char* CHEST_CHOICE = "ChestChoice";
    static constexpr const char* UNLOCK = "Unlock";
    static constexpr const char* TOOL_DONE = "ToolDone";
    static constexpr const char* GARBAGE = "Garbage";
    static constexpr float MUSIC_FADE = 1.5f; // seconds of a cross-fade

    std::vector<Sound> sounds;

    void Describe(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Play(const std::string& name);
    void Stop(const std::string& name);
    void PlayBackgroundMusic(bool play);
    // Plays the sound when the player's sounds switch is on: for the effects that have no caller of
    // their own to test the switch.
    void PlayEffect(const std::string& name);
    // The source's volume as a share (0..1) of the sound's listed volume.
    void SetGain(const std::string& name, float gain);
    bool IsPlaying(const std::string& name);
    // Stops every sound but the music: the sounds switch turned off.
    void StopEffects();
    // The music that belongs on the screen now.
    const char* GetScreenMusic();

private:
    struct MusicFade {
        const char* name;
        float gain = 0;
    };
    Sound* Find(const std::string& name);
    void StepMusic(float dt);
    // A click on a button that cannot act: the error sound and tap.
    static void DidTapDisabledButton();

    bool musicOn_ = false;
    MusicFade music_[2] = {{BACKGROUND}, {WORKSHOP_MUSIC}};
};

} // namespace curator
