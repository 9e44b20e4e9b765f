#pragma once
#include "core/XpRewardType.h"
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"
#include "engine/Routine.h"

#include <string>

namespace engine {
class GameObject;
class Text;
} // namespace engine

namespace curator {

class JoystickUIController;
class TutorialUIController;
class LoadingUIController;
class MuseumUIController;
class WorkshopUIController;
class GameUIController;
class LevelCompletedUIController;
class XpRewardUIController;
class ExaminationRoomUIController;
class PaintingController;

// Which panels are on screen. A panel is shown by activating its object; the full-screen ones (the
// workshop screen and the two reward panels) take the heads-up display's place while they are up.
class MainUIController : public engine::Component {
    ENGINE_COMPONENT(MainUIController)
public:
    static inline MainUIController* Instance = nullptr;

    engine::Handle<JoystickUIController> joystickController;
    engine::Handle<TutorialUIController> tutorialUIController;
    engine::Handle<LoadingUIController> loadingUIController;
    engine::Handle<MuseumUIController> museumUIController;
    engine::Handle<WorkshopUIController> workshopUIController;
    engine::Handle<GameUIController> gameUIController;
    engine::Handle<LevelCompletedUIController> levelCompletedUIController;
    engine::Handle<XpRewardUIController> xpRewardUIController;
    engine::Handle<ExaminationRoomUIController> examinationRoomUIController;
    // The floating "+xp" text: an interface object with a label among its children.
    engine::TemplateRef xpRewardPrefab;
    engine::Handle<engine::Text> logtext;

    void Describe(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Loading has ended: the game screens replace the loading screen.
    void StartGame();
    // Restarts the bar on hiding too, so that it starts from 0 whenever it is shown again.
    void ShowLoadingUI(bool show);
    void ShowGameUI(bool show);
    void ShowMuseumUI(bool show);
    void ShowTutorialUI(bool show);
    void ShowJoystickController(bool show);
    void UpdateJoystickPosition(engine::Vec2 startPosition, engine::Vec2 currentPosition);
    void ShowWorkshopUI(bool show);
    // Lies over the heads-up display without hiding it.
    void ShowExaminationRoomUI(PaintingController* paintingController, bool show);
    void ShowXpRewardUI(XpRewardType xpRewardType, int reward, bool show);
    // Run by the component that asks for it, so that the wait belongs to the caller.
    engine::Routine ShowLevelCompletedUI(int reward, float delay, bool show);
    // Pops "+xp" at a screen position: it grows, settles, drifts up while fading and goes after 2 s.
    void ShowXpReward(int xp, engine::Vec2 position);
    void UpdateVisitorsText(int visitors);
    void UpdateMuseumPopularity();
    void HidePainting(engine::GameObject* painting);
    void LogText(const std::string& text);

private:
    void ShowLevelCompletedPanel(int reward, bool show);
};

} // namespace curator
