#pragma once
#include "paintings/ToolController.h"

#include <vector>

namespace engine {
class ParticleSystem;
}

namespace curator {

class DustController;

// The suction tool of the first step: dust items that enter its trigger while it runs fly to its
// nozzle; the step ends once 95 % of the painting's items are in.
class VacuumController : public ToolController {
    ENGINE_COMPONENT(VacuumController)
public:
    static constexpr float SUCTION_SPEED = 3;
    static constexpr float COMPLETION = 0.95f;

    int itemSucked = 0;
    std::vector<engine::Handle<DustController>> dustControllers;
    engine::Handle<engine::GameObject> suckPoint;
    engine::Handle<engine::ParticleSystem> vaccumEffect;

    void Describe(engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void EnableTool(bool enable, bool forced) override;
    // Only the count starts over: position, forced flag and the items in flight carry over.
    void ResetTool() override { itemSucked = 0; }
    void DidEndCapture(DustController* dustController);
};

} // namespace curator
