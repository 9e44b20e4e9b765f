/*
 * Routes impact requests to one replaceable backend held in a function-local static. The recording
 * backend is the default and the fallback, so callers have a backend without any set-up. The
 * rumble backend starts SDL's controller subsystem at its first impact and brings its list of open
 * controllers up to date before each pulse.
 */
#include "engine/Haptics.h"

#include <SDL2/SDL.h>

namespace engine {

namespace {

class RecordingHaptics final : public HapticsBackend {
public:
    void SoftImpact() override { calls_.push_back("SoftImpact"); }
    // Points into this backend, so it is valid only until the backend is replaced.
    const std::vector<std::string>* Recorded() const override { return &calls_; }

private:
    std::vector<std::string> calls_;
};

// Rumbles every connected game controller that can. Controllers plugged in later are picked up at the
// next impact.
class RumbleHaptics final : public HapticsBackend {
public:
    // A short, light pulse: the soft-impact preset of phone haptics has no controller equivalent.
    static constexpr Uint16 kLow = 0x2800;
    // Motor strengths run to 0xFFFF, so this is about 8 percent and kLow about 16.
    static constexpr Uint16 kHigh = 0x1400;
    // SDL ends the pulse itself after this time; no stop call is needed.
    static constexpr Uint32 kMilliseconds = 40;

    ~RumbleHaptics() override {
        for (SDL_GameController* c : controllers_)
            SDL_GameControllerClose(c);
        // Controllers are closed first, while the subsystem is still up. The quit balances only an
        // initialisation that succeeded.
        if (initialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    void SoftImpact() override {
        // A failed start leaves the flag false, so the next impact tries again.
        if (!initialised_) initialised_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!initialised_) return;
        Refresh();
        for (SDL_GameController* c : controllers_)
            SDL_GameControllerRumble(c, kLow, kHigh, kMilliseconds);
    }

private:
    // Closes unplugged controllers, then compares the number still open with the number of
    // joysticks. On a mismatch, such as one open and two present, everything is closed and the
    // devices are enumerated afresh, which avoids opening a controller twice.
    void Refresh() {
        std::erase_if(controllers_, [](SDL_GameController* c) {
            if (SDL_GameControllerGetAttached(c)) return false;
            SDL_GameControllerClose(c);
            return true;
        });
        if (static_cast<int>(controllers_.size()) == SDL_NumJoysticks()) return;
        for (SDL_GameController* c : controllers_)
            SDL_GameControllerClose(c);
        controllers_.clear();
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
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
