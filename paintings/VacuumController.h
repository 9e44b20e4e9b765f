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
    // The count starts over and the tool goes back to where it was made, as the other tools do. Left
    // where the last visit put it, it would carry the height it had over one set-up's table into the
    // other's: over a hundred cleanings of both formats its nozzle wandered a tenth of a metre up or
    // down, until it passed under the dust and caught nothing. The stop that ended the last step is
    // lifted too, or the first touch of the next visit would be swallowed; and items still in flight
    // when that step ended were hidden with the rest of the dust, so they are let go rather than left
    // to fly off by themselves, uncaught, once the painting is dirty again.
    void ResetTool() override;
    void DidEndCapture(DustController* dustController);
};

} // namespace curator
