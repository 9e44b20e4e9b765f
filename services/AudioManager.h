#pragma once
#include "engine/Component.h"
#include "services/Sound.h"

#include <string>
#include <vector>

namespace curator {

// One audio source per listed sound, played and stopped by name. A sound never overlaps itself:
// playing it again restarts it.
class AudioManager : public engine::Component {
    ENGINE_COMPONENT(AudioManager)
public:
    static inline AudioManager* Instance = nullptr;
    static constexpr const char* BACKGROUND = "Background";
    static constexpr const char* COLLECT_COINS = "CollectCoins";
    static constexpr const char* BUY = "Buy";

    std::vector<Sound> sounds;

    void Describe(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Play(const std::string& name);
    void Stop(const std::string& name);
    void PlayBackgroundMusic(bool play);

private:
    Sound* Find(const std::string& name);
};

} // namespace curator
