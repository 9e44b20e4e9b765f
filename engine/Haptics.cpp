#include "engine/Haptics.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace engine {

namespace {

class RecordingHaptics final : public HapticsBackend {
public:
    void Play(const Rumble& rumble) override {
        // A long headless run rumbles at every pickup for hours: only the latest calls are kept.
        if (calls_.size() >= kKeptCalls) calls_.erase(calls_.begin(), calls_.begin() + kKeptCalls / 2);
        calls_.push_back(rumble);
    }
    const std::vector<Rumble>* Recorded() const override { return &calls_; }

private:
    static constexpr size_t kKeptCalls = 1 << 16;
    std::vector<Rumble> calls_;
};

// Rumbles every connected game controller that can. The list of controllers is made again only when
// the number of joysticks changes, so a rumble without any controller costs one count and logs nothing.
class RumbleHaptics final : public HapticsBackend {
public:
    RumbleHaptics() { initialised_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }
    ~RumbleHaptics() override {
        Close();
        if (initialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    void Play(const Rumble& rumble) override {
        if (!initialised_) return;
        Refresh();
        auto motor = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 0xffff); };
        for (SDL_GameController* c : controllers_)
            SDL_GameControllerRumble(c, motor(rumble.low), motor(rumble.high), rumble.milliseconds);
    }

private:
    void Close() {
        for (SDL_GameController* c : controllers_)
            SDL_GameControllerClose(c);
        controllers_.clear();
    }
    void Refresh() {
        // Without a window's event loop, nobody else tells SDL that a controller came or went.
        SDL_GameControllerUpdate();
        const int joysticks = SDL_NumJoysticks();
        bool detached = std::any_of(controllers_.begin(), controllers_.end(),
                                    [](SDL_GameController* c) { return !SDL_GameControllerGetAttached(c); });
        if (joysticks == joysticks_ && !detached) return;
        joysticks_ = joysticks;
        Close();
        for (int i = 0; i < joysticks; ++i) {
            if (!SDL_IsGameController(i)) continue;
            SDL_GameController* c = SDL_GameControllerOpen(i);
            if (!c) continue;
            if (SDL_GameControllerHasRumble(c))
                controllers_.push_back(c);
            else
                SDL_GameControllerClose(c);
        }
    }

    std::vector<SDL_GameController*> controllers_;
    int joysticks_ = 0;
    bool initialised_ = false;
};

std::unique_ptr<HapticsBackend>& Slot() {
    static std::unique_ptr<HapticsBackend> backend = Haptics::MakeRecording();
    return backend;
}

} // namespace

HapticsBackend& Haptics::Backend() {
    return *Slot();
}

void Haptics::SetBackend(std::unique_ptr<HapticsBackend> backend) {
    // Destroys the previous backend, so references from Backend() must not be kept across this
    // call. Null selects a fresh recording backend.
    Slot() = backend ? std::move(backend) : MakeRecording();
}

std::unique_ptr<HapticsBackend> Haptics::MakeRecording() {
    return std::make_unique<RecordingHaptics>();
}

std::unique_ptr<HapticsBackend> Haptics::MakeRumble() {
    return std::make_unique<RumbleHaptics>();
}

} // namespace engine
