#pragma once
#include "engine/WorldSystem.h"

#include <cstddef>
#include <vector>

namespace engine {

class Animator;
class World;

// Steps every active and enabled animator once a frame, after Update, timed calls and routines, so
// that parameters set during the frame take effect in it.
class AnimatorSystem : public WorldSystem {
public:
    explicit AnimatorSystem(World& world) : world_(world) {}
    int Order() const override { return 200; }
    void FrameStep(float dt) override;
    void OnComponentRemoved(Component& c) override;

    void Add(Animator& a);
    void Remove(Animator& a);
    size_t count() const;

private:
    World& world_;
    // Removal during a step leaves a hole that is closed after the pass.
    std::vector<Animator*> animators_;
    bool stepping_ = false;
};

} // namespace engine
