#include "engine/AnimatorSystem.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"

#include <algorithm>

namespace engine {

void AnimatorSystem::Add(Animator& a) {
    if (std::find(animators_.begin(), animators_.end(), &a) == animators_.end()) animators_.push_back(&a);
}

void AnimatorSystem::Remove(Animator& a) {
    auto it = std::find(animators_.begin(), animators_.end(), &a);
    if (it == animators_.end()) return;
    if (stepping_)
        *it = nullptr;
    else
        animators_.erase(it);
}

size_t AnimatorSystem::count() const {
    return static_cast<size_t>(
        std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimatorSystem::OnComponentRemoved(Component& c) {
    if (auto* a = dynamic_cast<Animator*>(&c)) Remove(*a);
}

void AnimatorSystem::FrameStep(float dt) {
    stepping_ = true;
    // End operations may add animators (new objects); those start stepping next frame.
    for (size_t i = 0, n = animators_.size(); i < n; ++i) {
        // Thousands of animators lie all over the heap: what each step reads is asked for ahead.
        if (i + 12 < n && animators_[i + 12]) animators_[i + 12]->Prefetch(0);
        if (i + 8 < n && animators_[i + 8]) animators_[i + 8]->Prefetch(1);
        if (i + 4 < n && animators_[i + 4]) animators_[i + 4]->Prefetch(2);
        Animator* a = animators_[i];
        if (a && !a->destroyed() && a->isActiveAndEnabled()) a->Advance(dt);
    }
    stepping_ = false;
    std::erase(animators_, nullptr);
}

} // namespace engine
