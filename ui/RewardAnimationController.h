#pragma once
#include "engine/Component.h"

namespace curator {

// A short-lived reward effect: its animation calls OnAnimationEnd at the end, which removes it.
class RewardAnimationController : public engine::Component {
    ENGINE_COMPONENT(RewardAnimationController)
public:
    RewardAnimationController();
    void OnAnimationEnd();
};

} // namespace curator
