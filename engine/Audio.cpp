#include "engine/Audio.h"

#include "engine/Assets.h"
#include "engine/Time.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <filesystem>
#include <unordered_map>

namespace engine {

namespace {

// Clip lengths for the silent backend, read from the WAV header without an audio device; a clip that
// is missing or not a WAV counts as one second long.
double ClipSeconds(const std::string& clip) {
    static std::unordered_map<std::string, double> cache;
    if (auto it = cache.find(clip); it != cache.end()) return it->second;
    double seconds = 1.0;
    std::string path = Assets::Path("Resources/Sounds/" + clip + ".wav");
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (std::filesystem::exists(path) && SDL_LoadWAV(path.c_str(), &spec, &buffer, &length)) {
        int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
        if (frameBytes > 0 && spec.freq > 0) seconds = double(length) / frameBytes / spec.freq;
        SDL_FreeWAV(buffer);
    }
    cache[clip] = seconds;
    return seconds;
}

// Plays nothing; remembers what was asked and, from game time and the clips' lengths, what would
// still be sounding.
class SilentAudio final : public AudioBackend {
public:
    int Play(const std::string& clip, float volume, bool loop) override {
        Record({"play", clip, volume, loop});
        if (voices_.size() >= 256) ForgetFinished();
        int id = nextId_++;
        double end = loop ? -1 : Time::timeAsDouble() + ClipSeconds(clip);
        voices_[id] = Voice{clip, end};
        return id;
    }
    void Stop(int channel) override {
        auto it = voices_.find(channel);
        Record({"stop", it != voices_.end() ? it->second.clip : std::string(), 0, false});
        if (it != voices_.end()) voices_.erase(it);
    }
    void SetVolume(int channel, float volume) override {
        auto it = voices_.find(channel);
        Record({"volume", it != voices_.end() ? it->second.clip : std::string(), volume, false});
    }
    bool IsPlaying(int channel) const override {
        auto it = voices_.find(channel);
        return it != voices_.end() && (it->second.end < 0 || Time::timeAsDouble() < it->second.end);
    }
    const std::vector<AudioCall>* Recorded() const override { return &calls_; }

private:
    // A long headless run plays footsteps and fades loops for hours: only the latest calls are kept.
    static constexpr size_t kKeptCalls = 1 << 16;
    void ForgetFinished() {
        const double now = Time::timeAsDouble();
        std::erase_if(voices_, [now](const auto& v) { return v.second.end >= 0 && now >= v.second.end; });
    }
    void Record(AudioCall call) {
        if (calls_.size() >= kKeptCalls) calls_.erase(calls_.begin(), calls_.begin() + kKeptCalls / 2);
        calls_.push_back(std::move(call));
    }
    struct Voice {
        std::string clip;
        double end; // game time; < 0 while looping
    };
    std::vector<AudioCall> calls_;
    std::unordered_map<int, Voice> voices_;
    int nextId_ = 0;
};

// SDL2_mixer with a fixed set of channels. A play's handle names the channel and the play, so that a
// source whose sound has finished cannot stop or fade the next sound given the same channel.
class MixerAudio final : public AudioBackend {
public:
    static constexpr int kChannels = 32;
    static constexpr int kStopFadeMs = 12;

    ~MixerAudio() override {
        Mix_HaltChannel(-1);
        for (auto& [name, chunk] : chunks_)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    int Play(const std::string& clip, float volume, bool loop) override {
        Mix_Chunk* chunk = Load(clip);
        if (!chunk) return -1;
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0 || channel >= kChannels) return -1; // every channel busy: the sound is dropped
        Mix_Volume(channel, ToMixer(volume));
        serial_ = serial_ >= (1 << 24) ? 1 : serial_ + 1;
        playOnChannel_[channel] = serial_;
        return serial_ * kChannels + channel;
    }
    void Stop(int handle) override {
        if (Owns(handle)) Mix_HaltChannel(handle % kChannels);
    }
    void FadeOut(int handle) override {
        if (Owns(handle)) Mix_FadeOutChannel(handle % kChannels, kStopFadeMs);
    }
    void SetVolume(int handle, float volume) override {
        if (Owns(handle)) Mix_Volume(handle % kChannels, ToMixer(volume));
    }
    bool IsPlaying(int handle) const override { return Owns(handle) && Mix_Playing(handle % kChannels); }

private:
    static int ToMixer(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME); }
    bool Owns(int handle) const {
        return handle >= 0 && playOnChannel_[handle % kChannels] == handle / kChannels;
    }

    // Chunks are cached by clip name, misses too, so that a missing file is looked for once.
    Mix_Chunk* Load(const std::string& clip) {
        if (auto it = chunks_.find(clip); it != chunks_.end()) return it->second;
        Mix_Chunk* chunk = nullptr;
        for (const char* ext : {".wav", ".ogg"}) {
            std::string path = Assets::Path("Resources/Sounds/" + clip + ext);
            if (std::filesystem::exists(path) && (chunk = Mix_LoadWAV(path.c_str()))) break;
        }
        if (!chunk) SDL_Log("sound '%s' not found under Resources/Sounds (.wav or .ogg)", clip.c_str());
        chunks_[clip] = chunk;
        return chunk;
    }

    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    int playOnChannel_[kChannels] = {};
    int serial_ = 0;
};

std::unique_ptr<AudioBackend>& Slot() {
    static std::unique_ptr<AudioBackend> backend = Audio::MakeSilent();
    return backend;
}

} // namespace

AudioBackend& Audio::Backend() {
    return *Slot();
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    Slot() = backend ? std::move(backend) : MakeSilent();
}

std::unique_ptr<AudioBackend> Audio::MakeSilent() {
    return std::make_unique<SilentAudio>();
}

std::unique_ptr<AudioBackend> Audio::MakeMixer(std::string* error) {
    auto fail = [&](const char* what) -> std::unique_ptr<AudioBackend> {
        if (error) *error = std::string(what) + ": " + SDL_GetError();
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("no audio");
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail("cannot open the audio device");
    }
    Mix_AllocateChannels(MixerAudio::kChannels);
    return std::make_unique<MixerAudio>();
}

} // namespace engine
