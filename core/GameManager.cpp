/*
 * Moves the game between its play modes and sends each pointer down, drag and up to the object the
 * mode makes responsible. StartGame leads from Loading to Museum; ShowWorkshop and
 * ShowExaminationRoom switch to their mode and back to Museum, saving the painting's transform on
 * the way in and restoring it on the way out. The flag handleTouches gates downs and drags but not
 * ups, so touches can be shut off and the gesture in progress still finished. Other managers are
 * reached through pointers and handles that may be empty, and the steps that need them are then
 * skipped.
 */
#include "core/GameManager.h"
#include "engine/ComponentRegistry.h"

#include "core/MainUIController.h"
#include "core/Singleton.h"
#include "core/UserManager.h"
#include "engine/Fields.h"
#include "engine/Time.h"
#include "museum/GarbageController.h"
#include "museum/MuseumManager.h"
#include "paintings/ExaminationRoomManager.h"
#include "paintings/PaintingController.h"
#include "paintings/PaintingManager.h"
#include "paintings/WorkshopManager.h"
#include "player/CameraController.h"
#include "player/PlayerController.h"
#include "services/LightManager.h"
#include "ui/TutorialUIController.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(GameManager);

namespace {

// Without a user manager the tutorial counts as not pending, so the game behaves as it does for a
// player who has finished it.
bool TutorialPending() {
    return UserManager::Instance && UserManager::Instance->shouldShowTutorial;
}

ToolController* CurrentTool() {
    return WorkshopManager::Instance ? WorkshopManager::Instance->GetCurrentTool() : nullptr;
}

PaintingController* PaintingOnShow() {
    return ExaminationRoomManager::Instance ? ExaminationRoomManager::Instance->paintingController.get()
                                            : nullptr;
}

} // namespace

void GameManager::Describe(engine::FieldVisitor& v) {
    v.Field("gameTransform", gameTransform);
    v.Field("cameraController", cameraController);
    v.Field("playerController", playerController);
    v.Field("garbageController", garbageController);
    v.Field("arrowTransform", arrowTransform);
}

void GameManager::Awake() {
    Singleton::Claim(Instance, this);
}

void GameManager::OnDestroy() {
    Singleton::Release(Instance, this);
}

void GameManager::Start() {
    engine::Time::SetTargetFrameRate(TARGET_FRAME_RATE);
    if (gameTransform) gameTransform->SetActive(true);
}

void GameManager::StartGame(bool updateUI) {
    if (gameState == GameState::Loading) {
        // Set before the museum starts, so that IsMuseumOpen already answers true to anything
        // MuseumManager calls from its StartGame.
        gameState = GameState::Museum;
        // During the tutorial touches start off; the tutorial switches them on.
        handleTouches = !TutorialPending();
        if (MuseumManager::Instance) MuseumManager::Instance->StartGame();
    }
    // Stands outside the Loading test on purpose: StartGame(false) can open the museum first and a
    // later StartGame(true) still brings up the screens.
    if (updateUI && MainUIController::Instance) MainUIController::Instance->StartGame();
}

void GameManager::HandleTouchDown(const engine::PointerEventData& eventData) {
    if (!handleTouches) return;
    engine::Vec2 p = eventData.position;
    switch (gameState) {
    case GameState::ExaminationRoom:
        if (PaintingController* painting = PaintingOnShow()) painting->HandleTouchDown(p);
        break;
    case GameState::Workshop:
        if (ToolController* tool = CurrentTool()) tool->HandleTouchDown(p);
        break;
    case GameState::Museum:
        if (PlayerController* player = playerController.get()) player->HandleTouchDown(p);
        if (TutorialPending() && TutorialUIController::Instance)
            TutorialUIController::Instance->ShowHoldMove(false);
        break;
    case GameState::Loading:
    case GameState::Tutorial:
        break;
    }
    // Reached in every state, Loading included, and only after the mode's own receiver has handled
    // the same touch.
    if (ITouchListener* listener = touchListener.get()) listener->OnTouchDown();
}

// Drags go to the mode's receiver alone; the touch listener hears only the down and the up.
void GameManager::HandleDrag(const engine::PointerEventData& eventData) {
    if (!handleTouches) return;
    engine::Vec2 p = eventData.position;
    switch (gameState) {
    case GameState::ExaminationRoom:
        if (PaintingController* painting = PaintingOnShow()) painting->HandleDrag(p);
        break;
    case GameState::Workshop:
        if (ToolController* tool = CurrentTool()) tool->HandleDrag(p);
        break;
    case GameState::Museum:
        if (PlayerController* player = playerController.get()) player->HandleDrag(p);
        break;
    case GameState::Loading:
    case GameState::Tutorial:
        break;
    }
}

// Can arrive without a matching down: EnableTouches(false) calls it whether or not a finger is
// held, and the real lift may follow later as a second call. Receivers must therefore accept an up
// when no gesture is running.
void GameManager::HandleTouchUp() {
    switch (gameState) {
    case GameState::ExaminationRoom:
        if (PaintingController* painting = PaintingOnShow()) painting->HandleTouchUp();
        break;
    case GameState::Workshop:
        if (ToolController* tool = CurrentTool()) tool->HandleTouchUp();
        break;
    case GameState::Museum:
        if (PlayerController* player = playerController.get()) player->HandleTouchUp();
        break;
    case GameState::Loading:
    case GameState::Tutorial:
        break;
    }
    // The listener is told where the player stands, so without a player character it gets no up at
    // all.
    PlayerController* player = playerController.get();
    if (ITouchListener* listener = touchListener.get(); listener && player)
        listener->OnTouchUp(player->transform().position());
}

void GameManager::EnableTouches(bool enable) {
    handleTouches = enable;
    // The flag is already off here, so nothing set off by this up can begin a new gesture through
    // HandleTouchDown unless it switches touches on again.
    if (!enable) HandleTouchUp();
}

void GameManager::RegisterTouchListener(ITouchListener* listener, const engine::Object* owner) {
    // The interface is not an engine object itself, so the handle also takes the object whose
    // lifetime it has to follow.
    touchListener = engine::Handle<ITouchListener>(listener, owner);
}

// Safe to call late: if the player steps from square A to square B and B registers first, A's call
// finds B in the slot and leaves it there. A null listener changes nothing.
void GameManager::UnRegisterTouchListener(const ITouchListener* listener) {
    // Compare identities even if the registered listener is already gone.
    if (listener && touchListener.identity() == listener) touchListener.reset();
}

// Mode, light and camera switch even when the painting or a manager is missing; only the handling
// of the painting is then skipped.
void GameManager::ShowWorkshop(WorkshopTask workshopTask, engine::GameObject* painting, bool show) {
    gameState = show ? GameState::Workshop : GameState::Museum;
    EnterOrLeaveWorkshop(workshopTask, painting, show);
    SwitchWorkshopLight(show);
    ShowMainCamera(!show);
}

void GameManager::EnterOrLeaveWorkshop(WorkshopTask workshopTask, engine::GameObject* painting, bool show) {
    WorkshopManager* workshop = WorkshopManager::Instance;
    PaintingController* controller = painting ? painting->GetComponent<PaintingController>() : nullptr;
    if (!workshop || !playerController || !controller) return;
    // Read once before any tutorial step is shown, so that a step which changes the stored flag
    // cannot alter the decision in the last line.
    bool tutorial = TutorialPending();
    if (show) {
        // Must come before SetPainting takes the painting over, so that RestoreTransform brings
        // back the place it had outside the workshop.
        controller->SaveTransform();
        controller->ShowCanvasDust(false, true);
        workshop->SetPainting(painting, workshopTask);
    } else {
        controller->RestoreTransform(true);
        // A cleaned painting hangs on its wall again and must be found by the player the next time it
        // gets dirty: left off, its proximity sphere never told the player to clean it again.
        if (workshopTask == WorkshopTask::Clean) controller->EnableSphereCollider(true);
        TutorialUIController* tutorialUI = TutorialUIController::Instance;
        if (workshopTask == WorkshopTask::Clean && tutorial && tutorialUI) tutorialUI->ShowTutorial(4);
        if (workshopTask == WorkshopTask::Restore) {
            if (tutorial && tutorialUI) tutorialUI->ShowTutorial(1);
            if (MuseumManager::Instance) MuseumManager::Instance->ShowFreePaintingLocations(true);
        }
    }
    // The second argument is true only on leaving with no tutorial pending; entering gives false,
    // and so does leaving during the tutorial.
    if (PaintingManager::Instance) PaintingManager::Instance->ShowPaintings(controller, !show && !tutorial);
}

void GameManager::SwitchWorkshopLight(bool show) {
    LightManager* light = LightManager::Instance;
    if (!light) return;
    if (show) {
        // Whatever was on before (the warehouse may be half dark) is what comes back on leaving.
        light->SaveCurrentAmbienceLight();
        light->SetMuseumAmbientLight();
    } else {
        // Relies on the save made on entering, so enter and leave calls have to come in pairs.
        light->RestoreAmbienceLight();
    }
}

// Follows the workshop's save and restore pattern, but leaves the light, the tutorial steps and
// the other paintings alone. The room manager is told only on entering.
void GameManager::ShowExaminationRoom(engine::GameObject* painting, bool show) {
    gameState = show ? GameState::ExaminationRoom : GameState::Museum;
    ExaminationRoomManager* room = ExaminationRoomManager::Instance;
    PaintingController* controller = painting ? painting->GetComponent<PaintingController>() : nullptr;
    if (room && playerController && controller) {
        if (show) {
            controller->SaveTransform();
            controller->ShowCanvasDust(false, true);
            room->SetPainting(painting);
        } else {
            controller->RestoreTransform(false);
        }
    }
    ShowMainCamera(!show);
}

void GameManager::ShowMainCamera(bool show) {
    // Switches the controller's whole object, so anything else attached to it goes on and off with
    // the camera.
    if (CameraController* camera = cameraController.get()) camera->gameObject().SetActive(show);
}

void GameManager::SetCameraTarget(int index, engine::GameObject* target) {
    if (CameraController* camera = cameraController.get()) camera->SetCameraTarget(index, target);
}

void GameManager::ZoomToCamera(int index, Utility::CompletionFunction completionFunction) {
    // Same order as in EnableTouches: the gate closes first, then the held gesture ends, so the
    // player character does not keep walking during the flight.
    handleTouches = false;
    HandleTouchUp();
    CameraController* camera = cameraController.get();
    if (!camera) return;
    // The callback runs after this call has returned, when the manager may be gone. The handle
    // lets it skip the flag in that case and still run the completion function.
    engine::Handle<GameManager> self(this);
    camera->SwitchToTutorialCamera(index, [self, completionFunction] {
        // A popup that came up during the flight keeps the touches off until it is confirmed.
        bool popupShown = TutorialUIController::Instance && TutorialUIController::Instance->IsPopupShown();
        if (GameManager* game = self.get(); game && !popupShown) game->handleTouches = true;
        // Runs after the touches are back on, so a completion function that switches them off
        // again has the last word.
        if (completionFunction) completionFunction();
    });
}

void GameManager::ShowArrowSign(engine::Vec3 position, bool show) {
    engine::GameObject* arrow = arrowTransform.get();
    if (!arrow) return;
    // Moved before it is switched on, so the arrow does not appear at its previous place first.
    arrow->transform().SetPosition(position);
    arrow->SetActive(show);
}

void GameManager::BuyPainting(engine::GameObject* painting) {
    if (PlayerController* player = playerController.get()) player->BuyPainting(painting);
}

} // namespace curator
