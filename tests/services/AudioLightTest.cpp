/*
 * Checks the sound, vibration and ambient light services on one scene object, with a silent audio
 * backend and a recording haptics backend in place of real devices. SetUp installs the backends; a
 * test then calls Launch, which stores the switches, builds the managers in one batch and runs a
 * frame. After that the tests call the managers directly and judge them by the recorded backend
 * calls, the audio sources and the global ambient light. Launch has to come before any use of
 * user, audio or light, which are null until then.
 */
#include "core/UserManager.h"
#include "engine/Audio.h"
#include "engine/Haptics.h"
#include "engine/RenderSettings.h"
#include "engine/World.h"
#include "services/AudioManager.h"
#include "services/LightManager.h"
#include "services/Utility.h"
#include "tests/support/TempSettingsStore.h"

#include <gtest/gtest.h>

using namespace curator;

namespace {

class AudioLightTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Audio::SetBackend(engine::Audio::MakeSilent());
        engine::Haptics::SetBackend(engine::Haptics::MakeRecording());
    }
    // The managers as the scene makes them; `music` is the stored switch from an earlier run.
    void Launch(bool music) {
        // Stored before the managers exist, so that start-up already finds these values.
        store->SetInt("tutorial", 0);
        store->SetInt("music", music ? 1 : 0);
        // The sounds list is filled after AddComponent has returned, yet the tests expect a source
        // for each entry, so the batch stays open until the managers and their data are complete.
        world.BeginBatch();
        engine::GameObject* o = world.CreateObject("Managers");
        user = o->AddComponent<UserManager>();
        audio = o->AddComponent<AudioManager>();
        for (const char* name : {"Background", "CollectCoins", "Buy"}) {
            Sound s;
            s.name = s.clip = name;
            s.loop = std::string(name) == "Background";
            s.volume = 0.5f;
            audio->sounds.push_back(s);
        }
        light = o->AddComponent<LightManager>();
        world.EndBatch();
        world.Frame(0.02f);
    }
    // Keeps the clip names of play calls in call order. A restart of the same source adds another
    // entry, so the result counts starts, not sources.
    std::vector<std::string> Played() const {
        std::vector<std::string> out;
        for (auto& c : *engine::Audio::Backend().Recorded())
            if (c.what == "play") out.push_back(c.clip);
        return out;
    }

    testing_support::TempSettingsStore store;
    engine::World world;
    UserManager* user = nullptr;
    AudioManager* audio = nullptr;
    LightManager* light = nullptr;
};

TEST_F(AudioLightTest, OneSourcePerSoundWithItsSettings) {
    Launch(true);
    ASSERT_EQ(audio->sounds.size(), 3u);
    for (const Sound& s : audio->sounds) {
        ASSERT_TRUE(s.source);
        EXPECT_EQ(s.source->clip, s.name);
        EXPECT_EQ(s.source->loop, s.name == "Background");
        EXPECT_FLOAT_EQ(s.source->volume, 0.5f);
        EXPECT_EQ(&s.source->gameObject(), &audio->gameObject());
    }
    EXPECT_EQ(Played(), std::vector<std::string>{"Background"}) << "music on at scene start";
}

TEST_F(AudioLightTest, MusicSwitchedOffStaysSilentUntilSwitchedOn) {
    Launch(false);
    EXPECT_TRUE(Played().empty());
    audio->PlayBackgroundMusic(true);
    EXPECT_EQ(Played(), std::vector<std::string>{"Background"});
    EXPECT_TRUE(audio->sounds[0].source->isPlaying());
    audio->PlayBackgroundMusic(false);
    EXPECT_FALSE(audio->sounds[0].source->isPlaying());
    // Unknown names have to be tolerated: nothing is checked afterwards, the calls just have to
    // return.
    audio->Play("NoSuchSound");
    audio->Stop("NoSuchSound");
}

TEST_F(AudioLightTest, GainsPlayTheirSoundAndPulseByTheSwitches) {
    Launch(false);
    // Replacing the backend empties the pulse record. The audio record is kept, but with music off
    // it holds no play calls yet.
    engine::Haptics::SetBackend(engine::Haptics::MakeRecording()); // forget the start-up grant's pulse
    user->AddCash(1, true);
    user->AddCash(1, true); // the same source restarts: still one sound audible
    EXPECT_EQ(Played(), (std::vector<std::string>{"CollectCoins", "CollectCoins"}));
    EXPECT_EQ(engine::Haptics::Backend().Recorded()->size(), 2u);

    user->SetShouldPlayVibrations(false);
    user->AddCash(3, true);
    EXPECT_EQ(engine::Haptics::Backend().Recorded()->size(), 2u) << "vibrations off: no pulse";
    EXPECT_EQ(Played().size(), 3u) << "but the sound still plays";
    Utility::HapticVibration();
    EXPECT_EQ(engine::Haptics::Backend().Recorded()->size(), 2u);
}

TEST_F(AudioLightTest, AmbientLightLevels) {
    Launch(true);
    EXPECT_FLOAT_EQ(engine::RenderSettings::ambientLight().r, 0.85f) << "the museum level at scene start";
    light->SetAmbientLight(0.5f);
    EXPECT_FLOAT_EQ(engine::RenderSettings::ambientLight().g, 0.5f);
    // A request for 1 ends at 0.85 while 0.5 went through unchanged, so the level is capped rather
    // than scaled (scaling would have turned 0.5 into 0.425).
    light->SetAmbientLight(1);
    EXPECT_FLOAT_EQ(engine::RenderSettings::ambientLight().b, 0.85f);
    light->SetWarehouseAmbientLight();
    EXPECT_EQ(engine::RenderSettings::ambientLight(), engine::Color(0.15f, 0.15f, 0.15f, 1));
    // Saved at 0.15, then overwritten by the museum level, so a restore that did nothing would
    // leave 0.85.
    light->SaveCurrentAmbienceLight();
    light->SetMuseumAmbientLight();
    light->RestoreAmbienceLight();
    EXPECT_EQ(engine::RenderSettings::ambientLight(), engine::Color(0.15f, 0.15f, 0.15f, 1));
}

} // namespace
