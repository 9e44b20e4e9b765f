/*
 * Shows, hides and fills the game's screens, each reached through a handle; an empty handle means
 * that screen's part is skipped. Start puts up the loading screen, and StartGame replaces it with
 * the game and museum panels and, when wanted, the tutorial. The workshop, experience reward and
 * level panels take the place of the game UI: opening one hides it and closing one brings it back.
 * Level rewards can arrive through a delayed routine, while floating experience labels are prefab
 * copies animated by coroutines started on this component.
 */
#include "core/MainUIController.h"

#include "core/GameManager.h"
#include "core/Singleton.h"
#include "core/UserManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/SceneIO.h"
#include "engine/World.h"
#include "engine/widgets/Text.h"
#include "paintings/ExaminationRoomUIController.h"
#include "paintings/WorkshopUIController.h"
#include "player/JoystickUIController.h"
#include "services/AnimationManager.h"
#include "services/AudioManager.h"
#include "services/Utility.h"
#include "ui/GameUIController.h"
#include "ui/LevelCompletedUIController.h"
#include "ui/LoadingUIController.h"
#include "ui/MuseumUIController.h"
#include "ui/TutorialUIController.h"
#include "ui/XpRewardUIController.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(MainUIController);

namespace {

template <class T> void SetShown(const engine::Handle<T>& panel, bool show) {
    if (T* p = panel.get()) p->gameObject().SetActive(show);
}

// Constant-speed curve for the animations below that need no easing.
float Linear(float t) {
    return t;
}

} // namespace

void MainUIController::Describe(engine::FieldVisitor& v) {
    v.Field("joystickController", joystickController);
    v.Field("tutorialUIController", tutorialUIController);
    v.Field("loadingUIController", loadingUIController);
    v.Field("museumUIController", museumUIController);
    v.Field("workshopUIController", workshopUIController);
    v.Field("gameUIController", gameUIController);
    v.Field("levelCompletedUIController", levelCompletedUIController);
    v.Field("xpRewardUIController", xpRewardUIController);
    v.Field("examinationRoomUIController", examinationRoomUIController);
    v.Field("xpRewardPrefab", xpRewardPrefab);
    v.Field("logtext", logtext);
}

void MainUIController::Awake() {
    Singleton::Claim(Instance, this);
}

void MainUIController::OnDestroy() {
    Singleton::Release(Instance, this);
}

void MainUIController::Start() {
    ShowLoadingUI(true);
}

void MainUIController::StartGame() {
    // The game and museum panels go on before the loading screen goes off, so there is no moment
    // with neither shown.
    ShowGameUI(true);
    ShowMuseumUI(true);
    ShowLoadingUI(false);
    ShowTutorialUI(UserManager::Instance && UserManager::Instance->ShouldShowTutorial());
}

void MainUIController::ShowLoadingUI(bool show) {
    LoadingUIController* loading = loadingUIController.get();
    if (!loading) return;
    loading->StartLoading();
    loading->gameObject().SetActive(show);
}

void MainUIController::ShowGameUI(bool show) {
    SetShown(gameUIController, show);
}

void MainUIController::ShowMuseumUI(bool show) {
    SetShown(museumUIController, show);
}

void MainUIController::ShowTutorialUI(bool show) {
    TutorialUIController* tutorial = tutorialUIController.get();
    if (!tutorial) return;
    // Set to its first step before the panel is switched on; hiding the panel leaves the step as
    // it was.
    if (show) tutorial->ShowTutorial(0);
    tutorial->gameObject().SetActive(show);
}

void MainUIController::ShowJoystickController(bool show) {
    if (JoystickUIController* joystick = joystickController.get()) joystick->Show(show);
}

void MainUIController::UpdateJoystickPosition(engine::Vec2 startPosition, engine::Vec2 currentPosition) {
    if (JoystickUIController* joystick = joystickController.get())
        joystick->UpdatePosition(startPosition, currentPosition);
}

void MainUIController::ShowWorkshopUI(bool show) {
    ShowGameUI(!show);
    WorkshopUIController* workshop = workshopUIController.get();
    if (!workshop) return;
    // Runs on closing as well as on opening, so a progress display hidden during one visit does
    // not stay hidden for the next.
    workshop->ShowProgress(true);
    workshop->gameObject().SetActive(show);
}

void MainUIController::ShowExaminationRoomUI(PaintingController* paintingController, bool show) {
    ExaminationRoomUIController* room = examinationRoomUIController.get();
    if (!room) return;
    room->gameObject().SetActive(show);
    // The painting is used only when showing, so a caller that hides the room may pass null. The
    // game UI is not touched here, unlike in ShowWorkshopUI.
    if (show) room->UpdateUI(paintingController);
}

void MainUIController::ShowXpRewardUI(XpRewardType xpRewardType, int reward, bool show) {
    ShowGameUI(!show);
    XpRewardUIController* panel = xpRewardUIController.get();
    if (!panel) return;
    // Filled before it is switched on, so the panel does not open with the previous reward on it.
    panel->UpdateUI(xpRewardType, reward);
    panel->gameObject().SetActive(show);
}

engine::Routine MainUIController::ShowLevelCompletedUI(int reward, float delay, bool show) {
    // The routine runs on the caller; this screen flow may be gone by the time the wait is over.
    engine::Handle<MainUIController> self(this);
    // Nothing after this wait may use the this pointer directly; the handle is the only way back
    // to the object. A delay of zero or less skips the wait.
    if (delay > 0) co_await engine::WaitForSeconds{delay};
    if (MainUIController* flow = self.get()) flow->ShowLevelCompletedPanel(reward, show);
}

// Serves both opening and closing. The game UI is switched and a held finger lifted even when the
// panel itself is missing.
void MainUIController::ShowLevelCompletedPanel(int reward, bool show) {
    ShowGameUI(!show);
    // Lifts a held finger first, so that the joystick stops before the panel covers it.
    if (GameManager::Instance) GameManager::Instance->HandleTouchUp();
    LevelCompletedUIController* panel = levelCompletedUIController.get();
    if (!panel) return;
    // A second level reached while the panel still waits to be closed adds its reward to the one shown:
    // the first would otherwise be lost unpaid.
    if (show && panel->gameObject().activeSelf()) reward += panel->reward;
    // With 100 still on show and 200 arriving, the panel is given 300. When closing, the reward is
    // passed on as it came.
    panel->UpdateUI(reward);
    panel->gameObject().SetActive(show);
    // Closing ends here, so the sound and the vibration mark only a new level.
    if (!show) return;
    if (AudioManager::Instance) AudioManager::Instance->PlayEffect(AudioManager::LEVEL_UP);
    Utility::HapticVibration(HapticEvent::LevelUp);
}

void MainUIController::ShowXpReward(int xp, engine::Vec2 position) {
    if (xpRewardPrefab.empty()) return;
    // The copy becomes a child of this object, so it belongs to the same screen hierarchy and
    // needs no parent set later.
    engine::GameObject* copy = engine::SceneIO::Instantiate(world(), xpRewardPrefab, &gameObject());
    if (!copy) return;
    copy->transform().SetPosition({position.x, position.y, 0});
    copy->transform().SetLocalRotation(engine::math::Euler({0, 0, 0}));
    copy->SetActive(true);
    if (auto* label = copy->GetComponentInChildren<engine::Text>(true))
        label->text = "+" + std::to_string(xp);

    // The animations run on for up to two seconds after this method returns, so they get a handle
    // and not a bare pointer to the copy.
    engine::Handle<engine::GameObject> target(copy);
    // The random height keeps labels that appear in quick succession from all ending at the same
    // place.
    float rise = static_cast<float>(engine::Random::Range(25, 40));
    StartCoroutine(AnimationManager::Translate(target, {0, rise, 0}, AnimationWorld::Local, 2.0f, Linear,
                                               AnimationEnd::None, 0, nullptr));
    // The cubic curve holds the fade back: at half time it gives 0.5 * 0.5 * 0.5 = 0.125, so the
    // number stays readable for most of its rise.
    StartCoroutine(AnimationManager::FadeOut(
        target, 2.0f, [](float t) { return t * t * t; }, true));
    StartCoroutine(AnimationManager::Scale(target, 0, 1.25f, 0.35f, Linear, false, 0));
    // The delay of 0.35 equals the duration of the growth above, so the label shrinks from 1.25 to
    // 0.95 only once it has reached full size, and settles after 0.55 seconds. Change the two
    // values together, or both animations will set the scale at once.
    StartCoroutine(AnimationManager::Scale(target, 1.25f, 0.95f, 0.2f, Linear, false, 0.35f));
}

void MainUIController::UpdateVisitorsText(int visitors) {
    if (GameUIController* hud = gameUIController.get()) hud->UpdateVisitorsText(visitors);
}

void MainUIController::UpdateMuseumPopularity() {
    if (GameUIController* hud = gameUIController.get()) hud->UpdateMuseumPopularity();
}

void MainUIController::HidePainting(engine::GameObject* painting) {
    if (MuseumUIController* museum = museumUIController.get()) museum->HidePainting(painting);
}

// Replaces the label's text, so only the latest message can be read.
void MainUIController::LogText(const std::string& text) {
    if (engine::Text* label = logtext.get()) label->text = text;
}

} // namespace curator
