/*
 * Takes a painting through the workshop's steps, one tool per step. SetPainting stores the
 * painting and task, ChooseSetUp shows the set-up for its format and collects that set-up's tools,
 * and currentToolIndex picks the one at work. When a step ends, DidEndStep plays the effects and,
 * after STEP_PAUSE, leads on to ActivateNextTool or ShowResult.
 */
#include "paintings/WorkshopManager.h"

#include "core/Singleton.h"
#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "museum/VisitorManager.h"
#include "paintings/PaintingController.h"
#include "paintings/WorkshopUIController.h"
#include "services/AudioManager.h"
#include "services/Utility.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(WorkshopManager);

// Invoke is given these operations by name, so the strings must match the ones in DidEndStep.
WorkshopManager::WorkshopManager() {
    RegisterOperation("ActivateNextTool", [this] { ActivateNextTool(); });
    RegisterOperation("ShowResult", [this] { ShowResult(); });
}

void WorkshopManager::Describe(engine::FieldVisitor& v) {
    v.Field("portraitTransform", portraitTransform);
    v.Field("landscapeTransform", landscapeTransform);
    v.Field("paintingLocationTransform", paintingLocationTransform);
}

void WorkshopManager::Awake() {
    Singleton::Claim(Instance, this);
}

void WorkshopManager::OnDestroy() {
    Singleton::Release(Instance, this);
}

void WorkshopManager::SetPainting(engine::GameObject* newPainting, WorkshopTask task) {
    workshopTask = task;
    if (!newPainting) return;
    painting = newPainting;
    currentToolIndex = 0;
    newPainting->SetParent(&gameObject(), true);
    // The marker's local pose is copied as it stands, so it counts relative to this object, the
    // painting's new parent.
    if (engine::GameObject* place = paintingLocationTransform.get()) {
        newPainting->transform().SetLocalPosition(place->transform().localPosition());
        newPainting->transform().SetLocalRotation(place->transform().localRotation());
    }
    if (auto* controller = newPainting->GetComponent<PaintingController>()) {
        if (task == WorkshopTask::Restore) controller->ActivateChangeCounter(0, true);
        // Must come before ActivateCurrentTool, which would otherwise work on the tools collected
        // for the last painting.
        ChooseSetUp(*controller);
    }
    ActivateCurrentTool(true);
    if (WorkshopUIController* ui = WorkshopUIController::Instance) {
        ui->UpdateProgress(0);
        ui->UpdateTitle(currentToolIndex);
    }
}

void WorkshopManager::ChooseSetUp(PaintingController& controller) {
    bool portrait = controller.format == PaintingFormat::Portrait;
    if (engine::GameObject* p = portraitTransform.get()) p->SetActive(portrait);
    if (engine::GameObject* l = landscapeTransform.get()) l->SetActive(!portrait);
    engine::GameObject* setUp = portrait ? portraitTransform.get() : landscapeTransform.get();
    // Cleared ahead of the early return, so that a format without a set-up keeps no camera,
    // confetti or tools from the last one.
    currentCamera = nullptr;
    confetti = nullptr;
    toolControllers.clear();
    if (!setUp) return;
    engine::Camera* camera = setUp->GetComponentInChildren<engine::Camera>(true);
    currentCamera = camera;
    if (camera) confetti = camera->gameObject().GetComponentInChildren<engine::ParticleSystem>(true);
    for (ToolController* tool : setUp->GetComponentsInChildren<ToolController>(true))
        toolControllers.emplace_back(tool);
}

// With three tools, indices 0 to 2 are valid; 3 or -1 gives null instead of reading outside the
// list.
ToolController* WorkshopManager::GetTool(int index) const {
    if (index < 0 || index >= static_cast<int>(toolControllers.size())) return nullptr;
    return toolControllers[index].get();
}

// A tool is reset when it is switched off as well as on, but it gets its step's texture only when
// switched on.
void WorkshopManager::ActivateCurrentTool(bool activate) {
    ToolController* tool = GetCurrentTool();
    if (!tool) return;
    tool->ResetTool();
    tool->gameObject().SetActive(activate);
    engine::GameObject* p = painting.get();
    auto* controller = p ? p->GetComponent<PaintingController>() : nullptr;
    if (activate && controller) tool->UpdateTexture(controller->GetTexture(currentToolIndex));
}

void WorkshopManager::ActivateNextTool() {
    // The old tool has to go off before the index moves, because the index is what selects the
    // tool.
    ActivateCurrentTool(false);
    ++currentToolIndex;
    ActivateCurrentTool(true);
    if (WorkshopUIController* ui = WorkshopUIController::Instance) {
        ui->UpdateProgress(0);
        ui->UpdateTitle(currentToolIndex);
    }
}

void WorkshopManager::DidEndStep(int index) {
    if (AudioManager::Instance) AudioManager::Instance->PlayEffect(AudioManager::TOOL_DONE);
    Utility::HapticVibration(HapticEvent::ToolFinished);
    if (WorkshopUIController* ui = WorkshopUIController::Instance) ui->ShowReward();
    if (engine::ParticleSystem* c = confetti.get()) c->Play();
    engine::GameObject* p = painting.get();
    auto* controller = p ? p->GetComponent<PaintingController>() : nullptr;
    // Step 0 leaves the canvas as it is.
    if (index > 0 && controller) controller->UpdateCanvas(index);
    // A restoration goes on to the next tool after steps 0 and 1 and shows the result after step
    // 2. A cleaning shows the result after whichever step ends.
    if (index <= 1 && workshopTask == WorkshopTask::Restore) {
        Invoke("ActivateNextTool", STEP_PAUSE);
        return;
    }
    if (workshopTask == WorkshopTask::Clean && controller) {
        controller->UpdateMaxVisitorsCount(true);
        controller->SetVisitorsCount(0);
        if (VisitorManager::Instance) VisitorManager::Instance->AddNextVisitorIfNeeded();
    }
    Invoke("ShowResult", STEP_PAUSE);
}

void WorkshopManager::ShowResult() {
    if (WorkshopUIController* ui = WorkshopUIController::Instance)
        ui->ShowResult(workshopTask, painting.get(), true);
}

// The tool list and confetti stay until ChooseSetUp collects them anew.
void WorkshopManager::HideRoom() {
    currentCamera = nullptr;
    if (engine::GameObject* p = portraitTransform.get()) p->SetActive(false);
    if (engine::GameObject* l = landscapeTransform.get()) l->SetActive(false);
}

} // namespace curator
