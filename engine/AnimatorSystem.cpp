#include "engine/AnimatorSystem.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"

#include <algorithm>

namespace engine {

void AnimatorSystem::Add(Animator& a) {
    if (slots_.contains(&a)) return;
    slots_.emplace(&a, animators_.size());
    animators_.push_back(&a);
}

void AnimatorSystem::Remove(Animator& a) {
    auto it = slots_.find(&a);
    if (it == slots_.end()) return;
    animators_[it->second] = nullptr;
    slots_.erase(it);
    ++holes_;
}

void AnimatorSystem::CloseHoles() {
    if (holes_ == 0 || holes_ * 2 < animators_.size()) return;
    std::erase(animators_, nullptr);
    for (size_t i = 0; i < animators_.size(); ++i)
        slots_[animators_[i]] = i;
    holes_ = 0;
}

size_t AnimatorSystem::count() const {
    return slots_.size();
}

void AnimatorSystem::OnComponentRemoved(Component& c) {
    if (auto* a = dynamic_cast<Animator*>(&c)) Remove(*a);
}

void AnimatorSystem::FrameStep(float dt) {
    // End operations may add animators (new objects); those start stepping next frame.
    for (size_t i = 0, n = animators_.size(); i < n; ++i) {
        // Thousands of animators lie all over the heap: what each step reads is asked for ahead.
        if (i + 12 < n && animators_[i + 12]) animators_[i + 12]->Prefetch(0);
        if (i + 8 < n && animators_[i + 8]) animators_[i + 8]->Prefetch(1);
        if (i + 4 < n && animators_[i + 4]) animators_[i + 4]->Prefetch(2);
        Animator* a = animators_[i];
        if (a && !a->destroyed() && a->isActiveAndEnabled()) a->Advance(dt);
    }
    CloseHoles();
}

} // namespace engine
