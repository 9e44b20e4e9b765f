/*
 * Keeps the list of particle systems and steps the active ones. A removal during a step only nulls
 * the slot, so the loop's indices hold; FrameStep erases the holes afterwards.
 */
#include "engine/ParticleSimulation.h"

#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"

#include <algorithm>

namespace engine {

void ParticleSimulation::Add(ParticleSystem& p) {
    if (std::find(systems_.begin(), systems_.end(), &p) == systems_.end()) systems_.push_back(&p);
}

void ParticleSimulation::Remove(ParticleSystem& p) {
    auto it = std::find(systems_.begin(), systems_.end(), &p);
    if (it == systems_.end()) return;
    if (stepping_)
        *it = nullptr;
    else
        systems_.erase(it);
}

void ParticleSimulation::OnComponentRemoved(Component& c) {
    if (auto* p = dynamic_cast<ParticleSystem*>(&c)) Remove(*p);
}

void ParticleSimulation::FrameStep(float dt) {
    stepping_ = true;
    // The count is taken once: a system added during the step waits for the next one.
    for (size_t i = 0, n = systems_.size(); i < n; ++i) {
        ParticleSystem* p = systems_[i];
        if (p && !p->destroyed() && p->isActiveAndEnabled()) p->Simulate(dt);
    }
    stepping_ = false;
    std::erase(systems_, nullptr);
}

} // namespace engine
