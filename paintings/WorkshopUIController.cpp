/*
 * Shows the workshop's step titles, progress, praise and result panels, and leads the player back
 * out. WorkshopManager drives it during the steps and calls ShowResult at the end, which remembers
 * the task. ExitWorkshop passes that task on to GameManager, hides the room and closes the panels.
 * The parts are reached through handles that may be empty, in which case that part is skipped.
 */
#include "paintings/WorkshopUIController.h"

#include "core/GameManager.h"
#include "core/MainUIController.h"
#include "core/Singleton.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "paintings/CleaningUIController.h"
#include "paintings/PaintingController.h"
#include "paintings/WorkshopManager.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(WorkshopUIController);

namespace {

void Show(const engine::Handle<engine::GameObject>& h, bool show) {
    if (engine::GameObject* o = h.get()) o->SetActive(show);
}

void SetText(const engine::Handle<engine::Text>& h, std::string text) {
    if (engine::Text* t = h.get()) t->text = std::move(text);
}

} // namespace

WorkshopUIController::WorkshopUIController() {
    RegisterOperation("ExitWorkshop", [this] { ExitWorkshop(); });
}

void WorkshopUIController::Describe(engine::FieldVisitor& v) {
    v.Field("suctionTitle", suctionTitle);
    v.Field("coloringTitle", coloringTitle);
    v.Field("protectingTitle", protectingTitle);
    v.Field("progressImage", progressImage);
    v.Field("progressText", progressText);
    v.Field("rewards", rewards);
    v.Field("restorationCompleted", restorationCompleted);
    v.Field("beforeAfterImage", beforeAfterImage);
    v.Field("paintingRarityTransforms", paintingRarityTransforms);
    v.Field("paintingRewardText", paintingRewardText);
    v.Field("xpRewardText", xpRewardText);
    v.Field("cleaningUIController", cleaningUIController);
}

void WorkshopUIController::Awake() {
    Singleton::Claim(Instance, this);
}

void WorkshopUIController::OnDestroy() {
    Singleton::Release(Instance, this);
}

void WorkshopUIController::ShowProgress(bool show) {
    engine::Image* image = progressImage.get();
    // The bar is the parent of the fill image, so hiding it takes the whole bar away and not just
    // the filled part.
    if (engine::GameObject* bar = image ? image->gameObject().parent() : nullptr) bar->SetActive(show);
}

// Turns a share into a whole percentage: a third becomes 33.3 and is shown as 33, with the percent
// sign in a text size of its own.
std::string WorkshopUIController::ProgressLabel(float progress) {
    return std::to_string(engine::math::RoundToInt(progress * 100)) + "<size=55>%</size>";
}

void WorkshopUIController::UpdateProgress(float progress) {
    if (engine::Image* image = progressImage.get()) image->fillAmount = progress;
    SetText(progressText, ProgressLabel(progress));
}

// At most one title is on; a step outside 0 to 2, such as the -1 used for the result, hides all
// three.
void WorkshopUIController::UpdateTitle(int step) {
    Show(suctionTitle, step == 0);
    Show(coloringTitle, step == 1);
    Show(protectingTitle, step == 2);
}

void WorkshopUIController::ShowReward() {
    // With no rewards there is nothing to pick an index from.
    if (rewards.empty()) return;
    Show(rewards[engine::Random::Range(0, static_cast<int>(rewards.size()))], true);
}

void WorkshopUIController::ShowResult(WorkshopTask task, engine::GameObject* painting, bool show) {
    // Kept for ExitWorkshop, which needs to know what kind of visit is ending.
    workshopTask = task;
    CleaningUIController* cleaning = cleaningUIController.get();
    switch (task) {
    // None concerns both panels, so ExitWorkshop can close either result without knowing which one
    // is open.
    case WorkshopTask::None:
        if (cleaning) cleaning->gameObject().SetActive(show);
        Show(restorationCompleted, show);
        break;
    case WorkshopTask::Clean:
        if (cleaning) {
            cleaning->gameObject().SetActive(show);
            // The figures are filled in only when the panel opens for a real painting; closing it
            // needs none.
            if (show && painting && painting->GetComponent<PaintingController>())
                cleaning->UpdateUI(CLEANING_XP);
        }
        break;
    case WorkshopTask::Restore:
        ShowRestorationResult(painting, show);
        break;
    }
}

void WorkshopUIController::ShowRestorationResult(engine::GameObject* painting, bool show) {
    if (!restorationCompleted) return;
    // The step title and the bar belong to the work itself, so they go away before the result
    // appears.
    UpdateTitle(-1);
    ShowProgress(false);
    Show(restorationCompleted, show);
    auto* controller = painting ? painting->GetComponent<PaintingController>() : nullptr;
    // Closing ends here, and so does a result without painting data, which leaves the earlier
    // picture and texts in place.
    if (!show || !controller) return;
    if (engine::Image* image = beforeAfterImage.get()) image->SetSprite(controller->beforeAfter);
    // The rarity's number is the index of its badge, so the list must follow the order of the
    // enum. A rarity of 2 shows the third entry and hides the others.
    for (size_t i = 0; i < paintingRarityTransforms.size(); ++i)
        Show(paintingRarityTransforms[i], static_cast<int>(i) == static_cast<int>(controller->rarity));
    SetText(paintingRewardText, "+" + std::to_string(controller->GetRarityCashReward()));
    SetText(xpRewardText, "+" + std::to_string(RESTORATION_XP));
}

void WorkshopUIController::ExitWorkshop() {
    WorkshopManager* workshop = WorkshopManager::Instance;
    // The task has to be handed over before ShowResult below sets it back to None.
    if (GameManager::Instance)
        GameManager::Instance->ShowWorkshop(workshopTask, workshop ? workshop->GetPainting() : nullptr,
                                            false);
    if (workshop) workshop->HideRoom();
    ShowResult(WorkshopTask::None, nullptr, false);
    if (MainUIController::Instance) MainUIController::Instance->ShowWorkshopUI(false);
}

} // namespace curator
