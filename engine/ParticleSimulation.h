#pragma once
#include "engine/WorldSystem.h"

#include <vector>

namespace engine {

class ParticleSystem;
class World;

// Steps every particle system whose object is active, once a frame after the animators.
class ParticleSimulation : public WorldSystem {
public:
    explicit ParticleSimulation(World& world) : world_(world) {}
    int Order() const override { return 300; }
    void FrameStep(float dt) override;
    void OnComponentRemoved(Component& c) override;

    void Add(ParticleSystem& p);
    void Remove(ParticleSystem& p);
    // Every registered system, for the renderer; null entries are holes left during a step.
    const std::vector<ParticleSystem*>& systems() const { return systems_; }

private:
    World& world_;
    std::vector<ParticleSystem*> systems_;
    bool stepping_ = false;
};

} // namespace engine
