#pragma once
#include "paintings/ToolController.h"

namespace engine {
class ParticleSystem;
}

namespace curator {

// The third step: while the spray runs its effect plays, and the kit's nozzle painter on the spray
// brings in the exhibition picture where the nozzle points.
class SprayController : public ToolController {
    ENGINE_COMPONENT(SprayController)
public:
    static constexpr int STEP_INDEX = 2;

    engine::Handle<engine::ParticleSystem> sprayEffect;

    SprayController();
    void Describe(engine::FieldVisitor& v) override;
    void Update() override;
    // A forced stop holds until the next reset.
    void EnableTool(bool enable, bool forced) override;
    void Vibrate();
};

} // namespace curator
