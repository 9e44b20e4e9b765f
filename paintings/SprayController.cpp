/*
 * Runs the spray tool: its particle effect and vibration start and stop with the switch, and while
 * it is on, Update reports progress for this tool's step. Touch handling and movement come from
 * ToolController.
 */
#include "paintings/SprayController.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/ParticleSystem.h"
#include "services/Utility.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(SprayController);

SprayController::SprayController() {
    RegisterOperation("Vibrate", [this] { Vibrate(); });
}

void SprayController::Describe(engine::FieldVisitor& v) {
    ToolController::Describe(v);
    v.Field("sprayEffect", sprayEffect);
}

void SprayController::Update() {
    if (isEnabled) UpdatePaintProgress(STEP_INDEX);
}

void SprayController::EnableTool(bool enable, bool forced) {
    // Combined with the old flag, because the base method would otherwise clear a forced stop on
    // the next ordinary call.
    ToolController::EnableTool(enable, isForced || forced);
    if (engine::ParticleSystem* effect = sprayEffect.get()) {
        if (enable)
            effect->Play();
        else
            effect->Stop();
    }
    SwitchVibration(enable);
}

void SprayController::Vibrate() {
    Utility::HapticVibration();
}

} // namespace curator
