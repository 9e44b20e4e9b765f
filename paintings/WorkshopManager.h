#pragma once
#include "engine/Component.h"
#include "paintings/ToolController.h"
#include "paintings/WorkshopTask.h"

#include <vector>

namespace engine {
class Camera;
class ParticleSystem;
} // namespace engine

namespace curator {

// The workshop: places the painting on the table, switches on the portrait or landscape set-up,
// hands the tools their turns in order and reacts to the end of each step.
class WorkshopManager : public engine::Component {
    ENGINE_COMPONENT(WorkshopManager)
public:
    static inline WorkshopManager* Instance = nullptr;
    static constexpr float STEP_PAUSE = 2; // seconds between a step's end and what follows

    engine::Handle<engine::GameObject> portraitTransform;
    engine::Handle<engine::GameObject> landscapeTransform;
    engine::Handle<engine::GameObject> paintingLocationTransform;
    WorkshopTask workshopTask = WorkshopTask::None;
    engine::Handle<engine::GameObject> painting;
    engine::Handle<engine::Camera> currentCamera;
    int currentToolIndex = 0;
    engine::Handle<engine::ParticleSystem> confetti;
    std::vector<engine::Handle<ToolController>> toolControllers;

    WorkshopManager();
    void Describe(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    void SetPainting(engine::GameObject* painting, WorkshopTask task);
    engine::GameObject* GetPainting() const { return painting.get(); }
    engine::Camera* GetCurrentCamera() const { return currentCamera.get(); }
    ToolController* GetCurrentTool() const { return GetTool(currentToolIndex); }
    ToolController* GetTool(int index) const;
    void ActivateCurrentTool(bool activate);
    void ActivateNextTool();
    void DidEndStep(int index);
    void ShowResult();
    void HideRoom();

private:
    void ChooseSetUp(class PaintingController& controller);
};

} // namespace curator
