#pragma once
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/physics/Bounds.h"

namespace curator {

class PlayerController;

// The passage between the museum and the warehouse (on its +z side): the ambient light follows the
// player's progress through it, and the flashlight comes on near the warehouse end.
class WarehouseTransitionController : public engine::Component {
    ENGINE_COMPONENT(WarehouseTransitionController)
public:
    static constexpr float FLASHLIGHT_PROGRESS = 0.2f;

    engine::Bounds doorBounds;
    float previousProgress = 0;
    engine::Handle<PlayerController> playerController;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // 0 at the warehouse end (max z), 1 at the museum end.
    float GetProgress(float z) const;
};

} // namespace curator
