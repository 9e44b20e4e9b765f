#pragma once
#include "engine/Component.h"

namespace curator {

// A reward word ("Great!") that hides itself when its animation ends.
class WorkshopRewardController : public engine::Component {
    ENGINE_COMPONENT(WorkshopRewardController)
public:
    WorkshopRewardController();
    void HideReward();
};

} // namespace curator
