// The executable in a window (SDL's offscreen video) with SDL's disk audio driver, which writes what the
// mixer plays to a file: what a player would hear, under the stored music and sounds switches.
#include "engine/SettingsStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Heard {
    int exitCode = -1;
    bool written = false;
    int peak = 0;         // of the 16-bit samples
    double rms = 0;       // the same scale
    int soundNotices = 0; // lines on standard error that say the game plays without sound
};

// A store past the tutorial (a pending tutorial wipes the store, switches included) with the two
// switches as given.
std::string MakeStore(const std::string& name, bool music, bool sounds) {
    const fs::path path = fs::temp_directory_path() / ("curator_sound_" + name + ".sqlite");
    for (const char* suffix : {"", "-wal", "-shm"})
        fs::remove(path.string() + suffix);
    engine::SettingsStore store;
    EXPECT_TRUE(store.Open(path.string())) << store.lastError();
    store.SetInt("tutorial", 0);
    store.SetInt("music", music ? 1 : 0);
    store.SetInt("sounds", sounds ? 1 : 0);
    return path.string();
}

Heard Play(const std::string& name, const std::string& audioDriver, bool music, bool sounds) {
    const std::string store = MakeStore(name, music, sounds);
    const fs::path audio = fs::temp_directory_path() / ("curator_sound_" + name + ".raw");
    const fs::path log = fs::temp_directory_path() / ("curator_sound_" + name + ".log");
    fs::remove(audio);
    const std::string cmd = "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=" + audioDriver +
                            " SDL_DISKAUDIOFILE=" + audio.string() + " " + CURATOR_EXE + " --store " + store +
                            " --autoplay --seconds 4 >" + log.string() + " 2>&1";
    Heard h;
    const int status = std::system(cmd.c_str());
    h.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (line.find("without sound") != std::string::npos) ++h.soundNotices;
    h.written = fs::exists(audio) && fs::file_size(audio) > 0;
    if (!h.written) return h;
    std::ifstream f(audio, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    double sum = 0;
    const size_t n = bytes.size() / 2;
    for (size_t i = 0; i < n; ++i) {
        // The mixer's format: signed 16-bit, little-endian on these machines.
        int16_t s = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                         static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
        h.peak = std::max(h.peak, std::abs(static_cast<int>(s)));
        sum += static_cast<double>(s) * s;
    }
    h.rms = n ? std::sqrt(sum / static_cast<double>(n)) : 0;
    return h;
}

TEST(WindowedSound, PlaysUnderTheSwitchesAndGoesOnWithoutADevice) {
    struct Case {
        const char* name;
        const char* file; // names the run's store, log and audio file
        const char* driver;
        bool music, sounds;
        bool audible; // the file holds sound; otherwise, when written, only silence
        bool written;
    };
    const Case cases[] = {
        {"switches on", "on", "disk", true, true, true, true},
        {"switches off", "off", "disk", false, false, false, true},
        {"no device", "nodevice", "no_such_driver", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Heard h = Play(c.file, c.driver, c.music, c.sounds);
        EXPECT_EQ(h.exitCode, 0) << "a missing sound device never stops the game";
        EXPECT_EQ(h.written, c.written);
        EXPECT_EQ(h.soundNotices, c.written ? 0 : 1) << "said once, not per sound";
        if (!h.written) continue;
        if (c.audible) {
            EXPECT_GT(h.rms, 30) << "music at least, well above silence";
            EXPECT_LT(h.peak, 29205) << "under -1 dBFS: nothing clips";
        } else {
            EXPECT_EQ(h.peak, 0) << "switched off: not a sample of sound";
        }
    }
}

} // namespace
