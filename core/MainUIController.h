#pragma once
// Minimal stand-in: only what the rest of the game core and the museum use. The screen flow replaces it.
#include "core/Singleton.h"
#include "core/XpRewardType.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "player/JoystickUIController.h"

namespace curator {

class PaintingController;

class MainUIController : public engine::Component {
    ENGINE_COMPONENT(MainUIController)
public:
    static inline MainUIController* Instance = nullptr;
    void Awake() override { Singleton::Claim(Instance, this); }
    void OnDestroy() override { Singleton::Release(Instance, this); }
    engine::Handle<JoystickUIController> joystickController;
    void StartGame() {}
<<<<<<< HEAD
    void ShowWorkshopUI(bool) {}
    void ShowExaminationRoomUI(PaintingController*, bool) {}
    void ShowXpRewardUI(XpRewardType, int, bool) {}
    void UpdateMuseumPopularity() {}
    void HidePainting(engine::GameObject*) {}
    void ShowJoystickController(bool show) {
        if (joystickController) joystickController->Show(show);
    }
    void UpdateJoystickPosition(engine::Vec2 startPosition, engine::Vec2 currentPosition) {
        if (joystickController) joystickController->UpdatePosition(startPosition, currentPosition);
    void ShowXpReward(int, engine::Vec2) {}
=======
    void UpdateVisitorsText(int) {}
>>>>>>> museum
    engine::Routine ShowLevelCompletedUI(int, float, bool) { co_return; }
};

} // namespace curator
