#pragma once
// Haptic feedback: a rumble (two motors' strengths and a length) on every connected game controller
// that has rumble, or a recording backend (headless runs, tests) that keeps what was asked.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct Rumble {
    float low = 0;  // the heavy, low-frequency motor, 0..1
    float high = 0; // the light, high-frequency motor, 0..1
    uint32_t milliseconds = 0;
    bool operator==(const Rumble&) const = default;
};

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void Play(const Rumble& rumble) = 0;
    virtual const std::vector<Rumble>* Recorded() const { return nullptr; }
};

class Haptics {
public:
    // A short, light pulse: what the soft-impact preset of phone haptics feels like on a controller.
    static constexpr Rumble SOFT_IMPACT{0.16f, 0.08f, 40};

    static void Play(const Rumble& rumble) { Backend().Play(rumble); }
    static void SoftImpact() { Play(SOFT_IMPACT); }
    static HapticsBackend& Backend();
    static void SetBackend(std::unique_ptr<HapticsBackend> backend);
    static std::unique_ptr<HapticsBackend> MakeRecording();
    // Every game controller with rumble, plugged in now or later. Without one, a rumble does nothing.
    static std::unique_ptr<HapticsBackend> MakeRumble();
};

} // namespace engine
