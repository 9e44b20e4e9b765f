#pragma once
#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class Animator;
}

namespace curator {

// A staff figure idling at its post.
class SoldierController : public engine::Component {
    ENGINE_COMPONENT(SoldierController)
public:
    engine::Handle<engine::Animator> animator;

    void Start() override;
};

} // namespace curator
