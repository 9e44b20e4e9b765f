#include "ui/TutorialUIController.h"

#include "core/GameManager.h"
#include "core/MainUIController.h"
#include "core/Singleton.h"
#include "core/UserManager.h"
#include "engine/Animator.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "museum/MuseumManager.h"
#include "museum/VisitorManager.h"
#include "paintings/PaintingManager.h"
#include "services/Utility.h"
#include "ui/LevelCompletedUIController.h"
#include "ui/XpRewardUIController.h"

#include <algorithm>
#include <string>

namespace curator {

ENGINE_REGISTER_COMPONENT(TutorialUIController);

// Operations take no arguments, so each step gets a name of its own, and the lambda holds its step
// number by value.
TutorialUIController::TutorialUIController() {
    // The popups' confirm buttons: 0 to 6 start their step, the last one ends the tutorial.
    for (int step = 0; step < POPUP_COUNT - 1; ++step)
        RegisterOperation("StartTutorialStep" + std::to_string(step),
                          [this, step] { StartTutorialStep(step); });
    RegisterOperation("EndTutorial", [this] { EndTutorial(); });
}

void TutorialUIController::Describe(engine::FieldVisitor& v) {
    v.Field("shadowTransform", shadowTransform);
    v.Field("tutorialPopups", tutorialPopups);
    v.Field("holdMoveTransform", holdMoveTransform);
}

void TutorialUIController::Awake() {
    Singleton::Claim(Instance, this);
}

void TutorialUIController::OnDestroy() {
    Singleton::Release(Instance, this);
}

void TutorialUIController::Update() {
    ShowNextWaitingPopup();
}

void TutorialUIController::ShowTutorial(int index) {
    if (tutorialPopups.empty()) return;
    if (index < 0 || index >= static_cast<int>(tutorialPopups.size())) {
        ShowPopup(index);
        return;
    }
    auto at = std::lower_bound(waitingPopups_.begin(), waitingPopups_.end(), index);
    if (at == waitingPopups_.end() || *at != index) waitingPopups_.insert(at, index);
    ShowNextWaitingPopup();
}

// Each step's camera flight needs the museum on screen (the rig is off in the workshop and the
// examination room), and a popup that replaced one still waiting would leave that step unconfirmed.
// The level-up and experience panels come in the museum too (a bonus taken on the first reward can
// reach a level): a popup over one would lie on its title and take the touches its buttons wait for,
// so it waits for the panel to close.
bool TutorialUIController::CanShowPopup() const {
    if (shownPopup_ >= 0) return false;
    if (const MainUIController* flow = MainUIController::Instance) {
        const auto shown = [](const auto& panel) { return panel && panel->gameObject().activeSelf(); };
        if (shown(flow->levelCompletedUIController) || shown(flow->xpRewardUIController)) return false;
    }
    return !GameManager::Instance || GameManager::Instance->IsMuseumOpen();
}

void TutorialUIController::ShowNextWaitingPopup() {
    if (waitingPopups_.empty() || !CanShowPopup()) return;
    int index = waitingPopups_.front();
    waitingPopups_.erase(waitingPopups_.begin());
    ShowPopup(index);
}

void TutorialUIController::ShowPopup(int index) {
    if (GameManager::Instance) GameManager::Instance->EnableTouches(false);
    tutorialPopupAnimator.reset();
    shownPopup_ = -1;
    for (int i = 0; i < static_cast<int>(tutorialPopups.size()); ++i) {
        engine::GameObject* popup = tutorialPopups[i].get();
        if (!popup) continue;
        popup->SetActive(i == index);
        if (i != index) continue;
        shownPopup_ = index;
        tutorialPopupAnimator = popup->GetComponentInChildren<engine::Animator>(true);
    }
}

void TutorialUIController::ShowTutorialAfter(int index, float delay) {
    StartCoroutine(ShowTutorialLater(index, delay));
}

engine::Routine TutorialUIController::ShowTutorialLater(int index, float delay) {
    co_await engine::WaitForSeconds{delay};
    ShowTutorial(index);
}

void TutorialUIController::StartTutorialStep(int step) {
    if (step == 3 && MuseumManager::Instance) MuseumManager::Instance->MakePaintingsDirty();
    ShowShadow(false);
    HideCurrentPopup();
    shownPopup_ = -1;
    Utility::HapticVibration();
    if (!GameManager::Instance) return;
    engine::Handle<TutorialUIController> self(this);
    GameManager::Instance->ZoomToCamera(step, [self, step] {
        if (TutorialUIController* tutorial = self.get()) tutorial->ShowHoldMove(step == 0);
    });
}

void TutorialUIController::EndTutorial() {
    HideCurrentPopup();
    shownPopup_ = -1;
    waitingPopups_.clear();
    Utility::HapticVibration();
    if (UserManager::Instance) UserManager::Instance->SetShouldShowTutorial(false);
    if (MainUIController::Instance) MainUIController::Instance->ShowTutorialUI(false);
    if (GameManager::Instance) GameManager::Instance->EnableTouches(true);
    if (PaintingManager::Instance) PaintingManager::Instance->ShowPaintings(nullptr, true);
    if (MuseumManager::Instance) MuseumManager::Instance->ShowSpotControllers(true);
    if (VisitorManager::Instance) VisitorManager::Instance->AddNextVisitorIfNeeded();
}

void TutorialUIController::HideCurrentPopup() {
    if (engine::Animator* animator = tutorialPopupAnimator.get()) animator->SetTrigger("hide");
}

void TutorialUIController::ShowShadow(bool show) {
    if (engine::GameObject* shadow = shadowTransform.get()) shadow->SetActive(show);
}

void TutorialUIController::ShowHoldMove(bool show) {
    if (engine::GameObject* hint = holdMoveTransform.get()) hint->SetActive(show);
}

} // namespace curator
