#pragma once
#include "engine/WorldSystem.h"

#include <cstddef>
#include <unordered_map>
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
    void CloseHoles();

    World& world_;
    // In the order they were added. A removal leaves a hole; holes are closed after a pass once
    // they are half the list, so that neither one visitor leaving nor thousands leaving at once
    // shift and renumber the whole list each time.
    std::vector<Animator*> animators_;
    // Where each animator stands in animators_: an add or removal among thousands finds it at once.
    std::unordered_map<const Animator*, size_t> slots_;
    size_t holes_ = 0;
};

} // namespace engine
