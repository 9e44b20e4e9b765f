/*
 * Chooses which controls a painting's floating panel shows and carries out their taps. UpdateUI
 * takes the painting's state from its caller, switches the buttons and the dust sign to match, and
 * refreshes the cleaning price. A tap on buy, restore or clean leads to the workshop, and one on
 * examine leads to the examination room. The tap handlers work on the painting handle, while the
 * tutorial state changes both the choice of buttons and the price of cleaning.
 */
#include "paintings/PaintingUIController.h"

#include "core/GameManager.h"
#include "core/MainUIController.h"
#include "core/UserManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "paintings/PaintingController.h"
#include "paintings/PaintingManager.h"
#include "services/Extensions.h"
#include "services/Utility.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(PaintingUIController);

namespace {

// Without a user manager the tutorial counts as over, so the normal buttons and price apply.
bool TutorialRunning() {
    return UserManager::Instance && UserManager::Instance->ShouldShowTutorial();
}

void Show(const engine::Handle<engine::GameObject>& h, bool show) {
    if (engine::GameObject* o = h.get()) o->SetActive(show);
}

} // namespace

// Buttons call operations without arguments: the restore button is the buy button that also tells
// the bonus chest its painting was taken.
PaintingUIController::PaintingUIController() {
    RegisterOperation("DidTapBuyButton", [this] { DidTapBuyButton(false); });
    RegisterOperation("DidTapRestoreButton", [this] { DidTapBuyButton(true); });
    RegisterOperation("DidTapCleanButton", [this] { DidTapCleanButton(); });
    RegisterOperation("DidTapExamineButton", [this] { DidTapExamineButton(); });
}

void PaintingUIController::Describe(engine::FieldVisitor& v) {
    v.Field("buyButton", buyButton);
    v.Field("examineButton", examineButton);
    v.Field("restoreButton", restoreButton);
    v.Field("cleanButton", cleanButton);
    v.Field("cleanButtonPriceText", cleanButtonPriceText);
    v.Field("dustImage", dustImage);
    v.Field("healthProgress", healthProgress);
}

// What a tap on the clean button charges now: nothing while the tutorial runs.
int PaintingUIController::CurrentCleanPrice() {
    // cleanPrice is static, so a change to it reaches every panel at its next update.
    return TutorialRunning() ? 0 : cleanPrice;
}

void PaintingUIController::Start() {
    // Gives the label a correct price before the first UpdateUI arrives.
    UpdateCleanButtonPrice(CurrentCleanPrice());
}

void PaintingUIController::UpdateUI(engine::Vec2 position, bool isPlayerCloseToPainting, bool hasBeenRestored,
                                    bool isAttached, bool hasBeenBonusSelected, bool isDirty) {
    transform().SetPosition({position.x, position.y, 0});
    bool tutorial = TutorialRunning();
    // A takeable painting gets exactly one of three buttons: buy during the tutorial, afterwards
    // restore if the bonus chest chose it, and examine otherwise. An attached painting gets none
    // of them.
    bool takeable = isPlayerCloseToPainting && !hasBeenRestored && !isAttached;
    ShowBuyButton(takeable && tutorial);
    // The clean button and the dust sign both need an attached, dirty painting and differ only in
    // distance: the button shows when the player is near, the sign when the player is away.
    ShowCleanButton(isPlayerCloseToPainting && isAttached && isDirty);
    ShowExamineButton(takeable && !tutorial && !hasBeenBonusSelected);
    ShowRestoreButton(takeable && !tutorial && hasBeenBonusSelected);
    ShowDustImage(isAttached && isDirty && !isPlayerCloseToPainting);
    // Set again on every update, not once: panels outlive the tutorial, after which cleaning costs.
    UpdateCleanButtonPrice(CurrentCleanPrice());
    UpdateCleanButton();
}

void PaintingUIController::UpdateCleanButtonPrice(int price) {
    engine::Text* t = cleanButtonPriceText.get();
    if (!t) return;
    // A price of 50 reads "50"; 0 or less reads "Free".
    std::string label = price <= 0 ? "Free" : std::to_string(price);
    if (t->text != label) t->text = std::move(label); // asked every frame: an equal label is left alone
}

void PaintingUIController::UpdateCleanButton() {
    int cash = UserManager::Instance ? UserManager::Instance->GetCash() : 0;
    if (engine::Button* b = cleanButton.get()) Extensions::Enable(b, cash >= cleanPrice);
}

void PaintingUIController::ShowBuyButton(bool show) {
    Show(buyButton, show);
}
void PaintingUIController::ShowExamineButton(bool show) {
    Show(examineButton, show);
}
void PaintingUIController::ShowRestoreButton(bool show) {
    Show(restoreButton, show);
}

void PaintingUIController::ShowCleanButton(bool show) {
    // The handle refers to the button component, so its whole game object is switched, which takes
    // the price and art below it along.
    if (engine::Button* b = cleanButton.get()) b->gameObject().SetActive(show);
}

void PaintingUIController::ShowDustImage(bool show) {
    if (engine::Image* i = dustImage.get()) i->gameObject().SetActive(show);
}

void PaintingUIController::ShowHealthProgress(bool show) {
    if (engine::Image* i = healthProgress.get()) i->gameObject().SetActive(show);
}

void PaintingUIController::UpdateHealthProgress(float progress) {
    // Maps 0..1 onto 0.05..1, so an empty bar still shows a sliver: 0 gives 0.05, 0.5 gives 0.525
    // and 1 gives 1.
    if (engine::Image* i = healthProgress.get()) i->fillAmount = progress * 0.95f + 0.05f;
}

void PaintingUIController::DidTapBuyButton(bool closeChest) {
    if (MainUIController::Instance) MainUIController::Instance->ShowWorkshopUI(true);
    if (engine::GameObject* p = painting.get(); p && GameManager::Instance) {
        // Bought before the workshop opens, the same order as a purchase from the examination
        // room.
        GameManager::Instance->BuyPainting(p);
        GameManager::Instance->ShowWorkshop(WorkshopTask::Restore, p, true);
    }
    // Only the restore button reports this; paintings bought in the ordinary way leave the chest's
    // state alone.
    if (closeChest && PaintingManager::Instance)
        PaintingManager::Instance->SetSelectedBonusPaintingRestored();
}

void PaintingUIController::DidTapCleanButton() {
    engine::GameObject* p = painting.get();
    // Leaves before any charge or screen change when the painting is gone.
    if (!p) return;
    if (MainUIController::Instance) MainUIController::Instance->ShowWorkshopUI(true);
    // Read once so that the charge and the vibration agree: in the tutorial the price is 0, so
    // cash is unchanged and the purchase vibration is skipped.
    const int price = CurrentCleanPrice();
    if (UserManager::Instance) UserManager::Instance->AddCash(-price, true);
    if (price > 0) Utility::HapticVibration(HapticEvent::Purchase);
    if (GameManager::Instance) GameManager::Instance->ShowWorkshop(WorkshopTask::Clean, p, true);
}

void PaintingUIController::DidTapExamineButton() {
    engine::GameObject* p = painting.get();
    if (!p) return;
    if (GameManager::Instance) GameManager::Instance->ShowExaminationRoom(p, true);
    if (MainUIController::Instance)
        MainUIController::Instance->ShowExaminationRoomUI(p->GetComponent<PaintingController>(), true);
}

} // namespace curator
