#pragma once
// Sound output. The mixer backend plays through SDL2_mixer; the silent backend (headless runs, tests)
// plays nothing and records every call, so tests can see what the game asked for.
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioCall {
    std::string what; // "play", "stop", "volume", "loop"
    std::string clip;
    float volume = 1;
    bool loop = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // channel: a backend-specific handle; -1 when nothing plays.
    virtual int Play(const std::string& clip, float volume, bool loop) = 0;
    virtual void Stop(int channel) = 0;
    // Stops within a few milliseconds rather than at once, which would click; the sound counts as
    // stopped for its source right away.
    virtual void FadeOut(int channel) { Stop(channel); }
    virtual void SetVolume(int channel, float volume) = 0;
    virtual bool IsPlaying(int channel) const = 0;
    virtual const std::vector<AudioCall>* Recorded() const { return nullptr; }
};

class Audio {
public:
    // The backend sources play through; the silent one until the executable opens the mixer.
    static AudioBackend& Backend();
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    static std::unique_ptr<AudioBackend> MakeSilent();
    // Opens SDL2_mixer; nullptr when there is no audio device.
    static std::unique_ptr<AudioBackend> MakeMixer(std::string* error = nullptr);
};

} // namespace engine
