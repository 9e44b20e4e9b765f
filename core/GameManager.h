#pragma once
#include "core/GameState.h"
#include "core/ITouchListener.h"
#include "engine/Component.h"
#include "engine/Input.h"
#include "paintings/WorkshopTask.h"
#include "services/Utility.h"

namespace curator {

class CameraController;
class PlayerController;
class GarbageController;

// Which play mode is on screen, and where every touch goes: by state to the player character, the
// workshop's current tool or the painting on show, and in addition to the one touch listener.
class GameManager : public engine::Component {
    ENGINE_COMPONENT(GameManager)
public:
    static inline GameManager* Instance = nullptr;
    static constexpr int TARGET_FRAME_RATE = 300;

    engine::Handle<engine::GameObject> gameTransform;
    engine::Handle<CameraController> cameraController;
    engine::Handle<PlayerController> playerController;
    engine::Handle<GarbageController> garbageController;
    engine::Handle<engine::GameObject> arrowTransform;
    engine::Handle<ITouchListener> touchListener; // not owned
    bool handleTouches = true;
    GameState gameState = GameState::Loading;

    void Describe(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Opens the museum on the first call only; updateUI swaps the loading screen for the game screens.
    void StartGame(bool updateUI);
    void ShowWorkshop(WorkshopTask workshopTask, engine::GameObject* painting, bool show);
    void ShowExaminationRoom(engine::GameObject* painting, bool show);
    bool IsMuseumOpen() const { return gameState == GameState::Museum; }
    bool IsWorkshopOpen() const { return gameState == GameState::Workshop; }
    bool IsExaminationRoomOpen() const { return gameState == GameState::ExaminationRoom; }
    PlayerController* GetPlayerController() const { return playerController.get(); }

    // Switching touches off ends the gesture in progress at once.
    void EnableTouches(bool enable);
    void HandleTouchDown(const engine::PointerEvent& eventData);
    void HandleDrag(const engine::PointerEvent& eventData);
    // Routed even while touches are off, so that a lifted finger always ends its gesture.
    void HandleTouchUp();

    // Overwrites the slot: the last square entered wins.
    void RegisterTouchListener(ITouchListener* listener, const engine::Object* owner);
    template <class T> void RegisterTouchListener(T* listener) { RegisterTouchListener(listener, listener); }
    // Clears the slot only when it holds that very listener.
    void UnRegisterTouchListener(const ITouchListener* listener);

    void SetCameraTarget(int index, engine::GameObject* target);
    // Touches stay off until the camera arrives.
    void ZoomToCamera(int index, Utility::CompletionFunction completionFunction);
    void ShowArrowSign(engine::Vec3 position, bool show);
    void BuyPainting(engine::GameObject* painting);

private:
    void ShowMainCamera(bool show);
    void EnterOrLeaveWorkshop(WorkshopTask workshopTask, engine::GameObject* painting, bool show);
    void SwitchWorkshopLight(bool show);
};

} // namespace curator
