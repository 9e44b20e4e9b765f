// What the player hears besides single events: the coin's rising pitch, the music following the
// screen, footsteps and the workshop tools' loops, all under the switches. The silent backend records
// what would be heard.
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "paintings/SanderController.h"
#include "paintings/WorkshopManager.h"
#include "services/AmbienceController.h"
#include "services/AudioManager.h"
#include "tests/player/PlayerScene.h"

#include <SDL2/SDL.h>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using namespace curator;
using namespace player_tests;

namespace {

// A small scene with sound, shared by the tests below. Their usual method is to note
// Calls().size(), act, and ask Played() for what was added after that mark. The destructor takes
// the static backend away again.
struct Soundscape {
    engine::World world;
    MemoryStore store;
    Managers managers;
    AudioManager* audio = nullptr;

    // Tests that look at exact lists of effects pass false, so that no music track turns up among
    // them.
    explicit Soundscape(bool music = true) {
        engine::Audio::SetBackend(engine::Audio::MakeSilent());
        // Stored before the managers are added, so that the switch already has the wanted value
        // when they start.
        store.store.SetInt(UserManager::MUSIC, music ? 1 : 0);
        managers = AddManagers(world);
        world.BeginBatch();
        engine::GameObject* o = world.CreateObject("Audio");
        audio = o->AddComponent<AudioManager>();
        for (const char* name :
             {"Background", "WorkshopMusic", "CollectCoins", "Buy", "Footstep1", "Footstep2", "Sanding"}) {
            Sound s;
            // Clip and name are the same, so the clips returned by Played() can be compared with
            // sound names.
            s.name = s.clip = name;
            s.loop = s.name == "Background" || s.name == "WorkshopMusic" || s.name == "Sanding";
            s.volume = 0.5f;
            // Three steps stand for the clips CollectCoins1 to CollectCoins3, played after the
            // plain CollectCoins.
            if (s.name == "CollectCoins") s.pitchSteps = 3;
            if (s.name == "Buy") s.minInterval = 0.09f;
            audio->sounds.push_back(s);
        }
        o->AddComponent<AmbienceController>();
        world.EndBatch();
        // One frame gets start-up out of the way; with music on, the museum track is already
        // playing when the test body begins.
        world.Frame(kFrame);
    }
    ~Soundscape() { engine::Audio::SetBackend(nullptr); }
    // This is the live record, which grows as sounds play, so tests keep an index into it and not
    // an iterator.
    const std::vector<engine::AudioCall>& Calls() const { return *engine::Audio::Backend().Recorded(); }
    // The argument is an index into Calls(), not a number of plays. Entries of other kinds also
    // take up places in the record and are skipped here.
    std::vector<std::string> Played(size_t from = 0) const {
        std::vector<std::string> out;
        for (size_t i = from; i < Calls().size(); ++i)
            if (Calls()[i].what == "play") out.push_back(Calls()[i].clip);
        return out;
    }
    // The source stays owned by its entry in audio->sounds. A name that is not in the
    // constructor's list gives null.
    const engine::AudioSource* Source(const char* name) const {
        for (const Sound& s : audio->sounds)
            if (s.name == name) return s.source.get();
        return nullptr;
    }
};

TEST(SoundscapeTest, CashPickedUpInARowClimbsAndAPauseStartsAgain) {
    Soundscape s(false);
    // Seconds before each pickup, and the clip heard.
    struct Step {
        float wait;
        const char* clip;
    };
    // Five pickups close together give the plain clip, then 1, 2, 3 and 3 again. Gaps up to 0.5 s
    // keep the climb going and a gap of 1 s ends it, so the limit is only pinned to somewhere
    // between the two.
    const Step steps[] = {{0, "CollectCoins"},     {0.3f, "CollectCoins1"}, {0.3f, "CollectCoins2"},
                          {0.5f, "CollectCoins3"}, {0.2f, "CollectCoins3"}, // the top step holds
                          {1.0f, "CollectCoins"},  {0.1f, "CollectCoins1"}};
    for (const Step& step : steps) {
        RunFor(s.world, step.wait);
        // Marked after the wait, so only the pickup's own sound is compared; a second sound from
        // the same pickup would fail as well.
        size_t before = s.Calls().size();
        s.managers.user->AddCash(1, true);
        EXPECT_EQ(s.Played(before), std::vector<std::string>{step.clip});
    }
}

TEST(SoundscapeTest, CashPaidOutInAStreamIsHeardAsCountedCoins) {
    Soundscape s(false);
    s.managers.user->AddCash(1000, false);
    size_t before = s.Calls().size();
    // Fifty frames to the second make 0.02 s each. Four frames are 0.08 s, short of Buy's 0.09 s
    // interval, and five are 0.1 s, so payments 0, 5, 10 up to 45 are heard: ten in all.
    for (int frame = 0; frame < 50; ++frame) { // a payment every frame for a second
        s.managers.user->AddCash(-1, true);
        s.world.Frame(kFrame);
    }
    // One tick every 0.1 s (the first frame after 0.09 s), never a restart every frame.
    EXPECT_EQ(s.Played(before).size(), 10u);
}

TEST(SoundscapeTest, MusicCrossFadesWithTheScreenAndTheSwitchActsAtOnce) {
    Soundscape s;
    const engine::AudioSource* museum = s.Source("Background");
    const engine::AudioSource* workshop = s.Source("WorkshopMusic");
    EXPECT_TRUE(museum->isPlaying());
    EXPECT_FALSE(workshop->isPlaying());

    // Changing the state is all the test does; the frames that follow must notice it and start the
    // fade.
    s.managers.game->gameState = GameState::Workshop;
    RunFor(s.world, AudioManager::MUSIC_FADE / 2);
    EXPECT_TRUE(museum->isPlaying());
    EXPECT_TRUE(workshop->isPlaying()) << "both heard half way";
    // Both tracks have a full volume of 0.5, so half way through an even fade each is at 0.25. The
    // tolerance allows for the fade moving in whole frames.
    EXPECT_NEAR(museum->volume, 0.25f, 0.03f);
    EXPECT_NEAR(workshop->volume, 0.25f, 0.03f);
    // The extra 0.1 s makes sure that the fade is over, even if the frames do not add up to its
    // exact length.
    RunFor(s.world, AudioManager::MUSIC_FADE / 2 + 0.1f);
    EXPECT_FALSE(museum->isPlaying());
    EXPECT_FLOAT_EQ(workshop->volume, 0.5f);

    // No frame is run before the check, so the call itself has to stop the music and cannot leave
    // it to a fade.
    s.audio->PlayBackgroundMusic(false);
    EXPECT_FALSE(workshop->isPlaying()) << "off: silent in the same frame";
    s.managers.game->gameState = GameState::Museum;
    RunFor(s.world, 2);
    EXPECT_FALSE(museum->isPlaying()) << "a screen change does not switch it back on";
    // The screen changed while music was off, so switching it on must start the museum track
    // alone, not the workshop track that was playing last.
    size_t before = s.Calls().size();
    s.audio->PlayBackgroundMusic(true);
    EXPECT_EQ(s.Played(before), std::vector<std::string>{"Background"});
    EXPECT_FLOAT_EQ(museum->volume, 0.5f) << "on: at full volume at once";
}

TEST(SoundscapeTest, FootstepsFollowTheWalkAndTheSoundsSwitch) {
    Soundscape s(false);
    AddFloor(s.world);
    PlayerController* player = AddPlayer(s.world, {0, 0, 0});
    s.managers.game->playerController = player;
    RunFor(s.world, 0.2f);
    // Returns the clips started during the given time. Music is off in this scene, which leaves
    // the footsteps.
    auto steps = [&](float seconds) {
        size_t before = s.Calls().size();
        RunFor(s.world, seconds);
        return s.Played(before);
    };
    EXPECT_TRUE(steps(1).empty()) << "standing still";
    player->HandleTouchDown({270, 480});
    player->HandleDrag({380, 480}); // full speed
    std::vector<std::string> walk = steps(2);
    float interval = AmbienceController::GetStepInterval(1);
    // The window need not start or end on a step, so one more or less is accepted: an interval of
    // 0.4 s would expect 5 and allow 4 to 6.
    EXPECT_NEAR(static_cast<float>(walk.size()), 2 / interval, 1.01f);
    for (size_t i = 0; i < walk.size(); ++i)
        EXPECT_EQ(walk[i], i % 2 ? "Footstep2" : "Footstep1") << "left, right";
    player->HandleTouchUp();
    // A new touch at 270 makes this drag 30 units long, against 110 for the full-speed walk.
    player->HandleTouchDown({270, 480});
    player->HandleDrag({300, 480}); // a slow walk: slower steps
    EXPECT_LT(steps(2).size(), walk.size());
    // The finger is still down and dragged, so the silence that follows comes from the switch and
    // not from standing still.
    s.managers.user->SetShouldPlaySounds(false);
    EXPECT_TRUE(steps(1).empty()) << "sounds off";
}

TEST(SoundscapeTest, AToolsLoopPlaysWhileItWorks) {
    Soundscape s(false);
    s.world.BeginBatch();
    auto* workshop = s.world.CreateObject("Workshop")->AddComponent<WorkshopManager>();
    auto* sander = s.world.CreateObject("Sander")->AddComponent<SanderController>();
    // The sander is put on the workshop's list of tools before the batch ends, so it is there from
    // the first frame.
    workshop->toolControllers.push_back(sander);
    s.world.EndBatch();
    s.managers.game->gameState = GameState::Workshop;
    const engine::AudioSource* loop = s.Source("Sanding");
    RunFor(s.world, 0.5f);
    EXPECT_FALSE(loop->isPlaying()) << "the tool at rest";
    sander->isEnabled = true; // the finger on the work table
    RunFor(s.world, 0.2f);
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_FLOAT_EQ(loop->volume, 0.5f);
    sander->isEnabled = false;
    RunFor(s.world, 0.2f);
    EXPECT_FALSE(loop->isPlaying()) << "lifted: stops within a moment";
    sander->isEnabled = true;
    RunFor(s.world, 0.2f);
    // Starts a sound that does not loop, so that the switch has both kinds to cut off. Only one
    // frame is allowed for it, not the 0.2 s given to a lifted tool.
    s.audio->Play("CollectCoins");
    s.managers.user->SetShouldPlaySounds(false);
    s.world.Frame(kFrame);
    EXPECT_FALSE(loop->isPlaying()) << "sounds off: at once";
    EXPECT_FALSE(s.Source("CollectCoins")->isPlaying()) << "and what still rang";
}

} // namespace

namespace {

// Every sound the game plays is listed on the scene's audio manager with a clip that exists, each of
// its numbered steps too, and no clip clips: a typo or a careless regeneration would be heard as
// silence or as distortion, never as a failure.
TEST(SoundListTest, EverySoundTheGamePlaysIsListedWithAQuietEnoughClip) {
    std::ifstream f(engine::Assets::Path("templates/managers.json"));
    ASSERT_TRUE(f) << "the managers template";
    nlohmann::json managers = nlohmann::json::parse(f);
    // Keyed by sound name; if a name is listed twice, the later entry replaces the earlier one.
    std::map<std::string, nlohmann::json> listed;
    for (const auto& c : managers["components"])
        if (c.value("type", "") == "AudioManager")
            for (const auto& s : c["sounds"])
                listed[s["name"].get<std::string>()] = s;
    // Taken from the game's own constants, so a renamed sound is followed here, while a newly
    // added one has to be entered by hand.
    const char* played[] = {AudioManager::BACKGROUND,
                            AudioManager::WORKSHOP_MUSIC,
                            AudioManager::COLLECT_COINS,
                            AudioManager::BUY,
                            AudioManager::ERROR_TAP,
                            AudioManager::LEVEL_UP,
                            AudioManager::CHEST_OPEN,
                            AudioManager::CHEST_CHOICE,
                            AudioManager::UNLOCK,
                            AudioManager::TOOL_DONE,
                            AudioManager::GARBAGE,
                            AmbienceController::FOOTSTEPS[0],
                            AmbienceController::FOOTSTEPS[1],
                            AmbienceController::CROWD,
                            AmbienceController::SANDING,
                            AmbienceController::SPRAYING,
                            AmbienceController::SUCTION};
    for (const char* name : played) {
        SCOPED_TRACE(name);
        // Stops before the lookup below, because operator[] on the map would quietly add an empty
        // entry for a missing name.
        ASSERT_TRUE(listed.count(name));
        const nlohmann::json& sound = listed[name];
        const std::string clip = sound.value("clip", "");
        std::vector<std::string> clips = {clip};
        // A sound with three pitchSteps needs four files, the plain clip and those numbered 1 to
        // 3; without the setting only the plain clip is checked.
        for (int step = 1; step <= sound.value("pitchSteps", 0); ++step)
            clips.push_back(clip + std::to_string(step));
        for (const std::string& c : clips) {
            SCOPED_TRACE(c);
            SDL_AudioSpec spec;
            Uint8* data = nullptr;
            Uint32 bytes = 0;
            const std::string path = engine::Assets::Path("Resources/Sounds/" + c + ".wav");
            ASSERT_TRUE(SDL_LoadWAV(path.c_str(), &spec, &data, &bytes)) << SDL_GetError();
            // The loop below joins bytes as signed 16-bit little-endian samples, so in any other
            // format its peak would mean nothing.
            ASSERT_EQ(spec.format, AUDIO_S16LSB);
            int peak = 0;
            // The cast to int16_t restores the sign: bytes 00 80 join to 32768 and become -32768.
            // Widening to int before abs lets that value turn into 32768, which 16 bits cannot
            // hold.
            for (Uint32 i = 0; i + 1 < bytes; i += 2)
                peak = std::max(peak,
                                std::abs(static_cast<int>(static_cast<int16_t>(data[i] | data[i + 1] << 8))));
            SDL_FreeWAV(data);
            EXPECT_GT(peak, 1000) << "not silence";
            // Full scale is 32768 and -1 dB is a factor of about 0.891, which gives 29205. At
            // volume 0.5 even a full-scale clip passes with 16384.
            EXPECT_LT(peak * sound.value("volume", 1.0), 29205) << "under -1 dBFS at its volume";
        }
    }
}

} // namespace
