#pragma once
// Haptic feedback: the soft-impact preset as SDL2 game-controller rumble, or a recording backend
// (headless runs, tests) that counts what was asked.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void SoftImpact() = 0;
    virtual const std::vector<std::string>* Recorded() const { return nullptr; }
};

class Haptics {
public:
    static void SoftImpact() { Backend().SoftImpact(); }
    static HapticsBackend& Backend();
    static void SetBackend(std::unique_ptr<HapticsBackend> backend);
    static std::unique_ptr<HapticsBackend> MakeRecording();
    static std::unique_ptr<HapticsBackend> MakeRumble(); // first game controller with rumble, if any
};

} // namespace engine
