/*
 * Checks which requests an audio source sends to the shared audio backend when it is played,
 * stopped, turned down or deactivated. The fixture installs a silent backend that records
 * requests, moves time forward with World::Frame, and compares the record with what isPlaying
 * reports. The last test uses the SDL mixer instead, feeds it a generated WAV and looks at the
 * real channels. Backend and asset root are global state, so both are reset when a test ends.
 */
#include "engine/AudioSource.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/World.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

struct SilentAudioTest : ::testing::Test {
    void SetUp() override { Audio::SetBackend(Audio::MakeSilent()); }
    void TearDown() override { Audio::SetBackend(nullptr); }
    const std::vector<AudioCall>& calls() const { return *Audio::Backend().Recorded(); }
    // How many plays of the clip would be sounding together at worst, from the recorded calls.
    int MostAtOnce(const std::string& clip) const {
        // The calls "play, stop, play, stop, play" move now through 1, 0, 1, 0, 1 and give 1; two
        // plays in a row give 2. A clip that runs out records no stop, so the result is exact only
        // while no clip has reached its end.
        int now = 0, most = 0;
        for (const AudioCall& c : calls()) {
            if (c.clip != clip) continue;
            if (c.what == "play") most = std::max(most, ++now);
            if (c.what == "stop") --now;
        }
        return most;
    }
    AudioSource* Source(const std::string& clip, bool loop = false) {
        auto* s = world.CreateObject(clip)->AddComponent<AudioSource>();
        s->clip = clip;
        s->loop = loop;
        return s;
    }
    // The fixture is destroyed after TearDown, so the sources in this world go away when the
    // backend is already null.
    World world;
};

TEST_F(SilentAudioTest, PlayingAgainRestartsInsteadOfOverlapping) {
    AudioSource* coins = Source("CollectCoins");
    // The plays come 0.1 s apart, well inside the clip's one second, so the second and third must
    // each stop the sound before them: play, stop, play, stop, play makes the five calls.
    for (int i = 0; i < 3; ++i) {
        coins->Play();
        world.Frame(0.1f);
    }
    EXPECT_TRUE(coins->isPlaying());
    EXPECT_EQ(MostAtOnce("CollectCoins"), 1);
    ASSERT_EQ(calls().size(), 5u);
    EXPECT_EQ(calls()[0].what, "play");
    EXPECT_EQ(calls()[1].what, "stop");

    // A clip with no file counts as one second long; once over, playing again stops nothing.
    for (int i = 0; i < 60; ++i)
        world.Frame(0.02f);
    // 60 frames of 0.02 s make 1.2 s, which is past the end of the clip.
    EXPECT_FALSE(coins->isPlaying());
    coins->Play();
    EXPECT_EQ(calls().back().what, "play");
    EXPECT_EQ(calls()[calls().size() - 2].what, "play");
}

TEST_F(SilentAudioTest, RecordsVolumeLoopAndStopsWhenDisabled) {
    AudioSource* music = Source("Background", true);
    music->volume = 0.4f;
    music->Play();
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_TRUE(calls()[0].loop);
    EXPECT_FLOAT_EQ(calls()[0].volume, 0.4f);
    // This runs for 4 s, four times the length a clip without a file counts for.
    for (int i = 0; i < 200; ++i)
        world.Frame(0.02f);
    EXPECT_TRUE(music->isPlaying()) << "a looping clip plays until stopped";
    music->SetVolume(0.2f);
    EXPECT_EQ(calls().back().what, "volume");
    EXPECT_FLOAT_EQ(calls().back().volume, 0.2f);
    music->gameObject().SetActive(false);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(calls().back().what, "stop");

    AudioSource* none = Source("");
    none->Play();
    EXPECT_FALSE(none->isPlaying());
    // The last call is still the stop from the music above; a play request from this source would
    // have taken its place.
    EXPECT_EQ(calls().back().what, "stop") << "a source without a clip asks for nothing";
}

// Writes a short silent 16-bit mono WAV so the mixer has something to load.
void WriteWav(const std::filesystem::path& path, int samples) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    // Two bytes per sample: 110250 samples give 220500 bytes of data and a RIFF size of 220536.
    uint32_t data = static_cast<uint32_t>(samples) * 2;
    f << "RIFF";
    u32(36 + data);
    f << "WAVEfmt ";
    u32(16);
    // PCM, one channel, 22050 samples a second, 44100 bytes a second, 2 bytes per sample frame, 16
    // bits per sample. The byte rate and frame size follow from the others and must change with
    // them.
    u16(1);
    u16(1);
    u32(22050);
    u32(44100);
    u16(2);
    u16(16);
    f << "data";
    u32(data);
    std::string zeros(data, '\0');
    f.write(zeros.data(), data);
}

// The mixer's channels are shared: a source whose sound has ended must not stop the next sound that
// happens to get the same channel.
TEST(MixerAudio, OneChannelPerSourceAndStaleHandlesStopNothing) {
    // SDL picks its driver when audio is opened, so this has to come before MakeMixer. The dummy
    // driver needs no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto dir = std::filesystem::temp_directory_path() / "curator_audio_test";
    std::filesystem::create_directories(dir / "Resources/Sounds");
    WriteWav(dir / "Resources/Sounds/Tone.wav", 22050 * 5);
    std::string oldRoot = Assets::Root();
    Assets::SetRoot(dir.string());
    std::string error;
    auto mixer = Audio::MakeMixer(&error);
    if (!mixer) {
        // GTEST_SKIP returns from the test at once, so the root is restored first.
        Assets::SetRoot(oldRoot);
        GTEST_SKIP() << error;
    }
    Audio::SetBackend(std::move(mixer));
    {
        // The inner scope destroys the world while the mixer is still the backend.
        World world;
        auto* a = world.CreateObject("a")->AddComponent<AudioSource>();
        auto* b = world.CreateObject("b")->AddComponent<AudioSource>();
        a->clip = b->clip = "Tone";
        a->Play();
        a->Play();
        EXPECT_EQ(Mix_Playing(-1), 1);
        // Halting the channel directly leaves a holding a handle to a sound that is gone, without
        // a having been told to stop.
        Mix_HaltChannel(-1); // a's sound ends
        b->Play();           // and b gets its channel
        a->Stop();
        EXPECT_TRUE(b->isPlaying());
        EXPECT_FALSE(a->isPlaying());
        // No such file was written. The mixer then plays nothing, whereas the silent backend would
        // count the clip as one second long.
        b->clip = "Missing";
        b->Play();
        EXPECT_FALSE(b->isPlaying());
    }
    Audio::SetBackend(nullptr);
    Assets::SetRoot(oldRoot);
}

} // namespace
