/*
 * Sucks dust off the painting in the workshop. Dust that touches the enabled vacuum is listed and
 * told it is caught; Update then pulls each listed item towards the nozzle while FixedUpdate spins
 * and shrinks it. Finished items come back through DidEndCapture, which counts them, unlists them
 * and turns the count into progress until the step is complete.
 */
#include "paintings/VacuumController.h"

#include "core/TagManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "paintings/DustController.h"
#include "paintings/PaintingController.h"
#include "paintings/WorkshopManager.h"
#include "paintings/WorkshopUIController.h"
#include "services/Utility.h"

#include <algorithm>

namespace curator {

ENGINE_REGISTER_COMPONENT(VacuumController);

void VacuumController::Describe(engine::FieldVisitor& v) {
    ToolController::Describe(v);
    v.Field("suckPoint", suckPoint);
    v.Field("vaccumEffect", vaccumEffect);
}

void VacuumController::Awake() {
    ToolController::Awake();
    itemSucked = 0;
    dustControllers.clear();
}

void VacuumController::EnableTool(bool enable, bool forced) {
    ToolController::EnableTool(enable, forced);
    if (engine::ParticleSystem* effect = vaccumEffect.get()) {
        if (enable)
            effect->Play();
        else
            effect->Stop();
    }
}

void VacuumController::ResetTool() {
    itemSucked = 0;
    isForced = false;
    dustControllers.clear();
    // A start position of exactly zero counts as not recorded, and the tool then stays where it
    // is.
    if (startPosition != engine::Vec3(0, 0, 0)) transform().SetPosition(startPosition);
}

void VacuumController::OnTriggerEnter(engine::Collider& other) {
    // Being disabled only stops new catches; items already listed keep flying, since Update does
    // not test isEnabled.
    if (!isEnabled || !other.gameObject().CompareTag(TagManager::DUST)) return;
    auto* dust = other.gameObject().GetComponent<DustController>();
    if (!dust) return;
    // An item already in flight may touch the trigger again; starting it twice would restart its
    // capture and list it twice.
    for (auto& listed : dustControllers)
        if (listed.get() == dust) return;
    dust->StartCapture(this);
    dustControllers.emplace_back(dust);
}

void VacuumController::Update() {
    engine::GameObject* nozzle = suckPoint.get();
    if (!nozzle) return;
    engine::Vec3 target = nozzle->transform().position();
    std::vector<DustController*> finished;
    for (auto& handle : dustControllers) {
        DustController* dust = handle.get();
        if (!dust) continue;
        engine::Vec3 delta = target - dust->transform().position();
        float length = glm::length(delta);
        // Normalising a near-zero vector would divide by zero. The item gets no pull instead, but
        // ReduceDistance still runs so that its capture can finish.
        engine::Vec3 direction = length < 0.00001f ? engine::Vec3(0) : delta / length;
        if (dust->ReduceDistance(direction * SUCTION_SPEED * engine::Time::deltaTime()))
            finished.push_back(dust);
    }
    // Reported after the pass: each report takes the item off the list being walked.
    for (DustController* dust : finished)
        dust->DidCaptureDust();
}

void VacuumController::FixedUpdate() {
    for (auto& handle : dustControllers)
        if (DustController* dust = handle.get()) dust->AddTorque();
}

void VacuumController::DidEndCapture(DustController* dustController) {
    ++itemSucked;
    Utility::HapticVibration();
    // Handles whose dust no longer exists are swept out in the same pass.
    std::erase_if(dustControllers, [&](const engine::Handle<DustController>& h) {
        return h.identity() == dustController || !h;
    });
    WorkshopManager* workshop = WorkshopManager::Instance;
    engine::GameObject* painting = workshop ? workshop->GetPainting() : nullptr;
    auto* controller = painting ? painting->GetComponent<PaintingController>() : nullptr;
    if (!controller) return;
    int amount = controller->GetCanvasDustAmount();
    // Also keeps the division below from having a zero divisor.
    if (amount <= 0) return;
    // With 50 specks on the canvas, 40 sucked up give 0.8; the clamp holds the value at 1 if the
    // count exceeds the amount.
    float progress = std::clamp(static_cast<float>(itemSucked) / amount, 0.0f, 1.0f);
    if (progress >= COMPLETION) {
        EnableTool(false, true);
        workshop->DidEndStep(0);
        controller->ShowCanvasDust(false, false);
        // Completion can come before the last speck, so the bar is set to full.
        progress = 1;
    }
    if (WorkshopUIController::Instance) WorkshopUIController::Instance->UpdateProgress(progress);
}

} // namespace curator
