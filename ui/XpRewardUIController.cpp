/*
 * Fills the experience reward panel and pays the experience out when it closes. UpdateUI stores
 * the reward and its multiplier, and CloseUI later pays from those two fields, so the panel has to
 * be filled before it is closed. While the tutorial is pending, the multiplier is 1 and closing
 * also asks for popup 2.
 */
#include "ui/XpRewardUIController.h"

#include "core/MainUIController.h"
#include "core/UserManager.h"
#include "engine/ComponentRegistry.h"
#include "ui/RewardBonus.h"
#include "ui/TutorialUIController.h"

namespace curator {

XpRewardUIController::XpRewardUIController() {
    RegisterOperation("ShowTutorialPopup2", [this] { ShowTutorialPopup2(); });
    RegisterOperation("CloseWithBonus", [this] { CloseUI(true); });
    RegisterOperation("CloseWithoutBonus", [this] { CloseUI(false); });
}

void XpRewardUIController::Describe(engine::FieldVisitor& v) {
    v.Field("titleImage", titleImage);
    v.Field("arrowImage", arrowImage);
    v.Field("rewardText", rewardText);
    v.Field("bonusRewardText", bonusRewardText);
}

// Without a UserManager the tutorial counts as over: a bonus is drawn and closing asks for no
// popup.
static bool TutorialPending() {
    return UserManager::Instance && UserManager::Instance->ShouldShowTutorial();
}

std::string XpRewardUIController::GetImageName(XpRewardType type) {
    switch (type) {
    case XpRewardType::CleanerUnlocked:
        return "cleaner";
    case XpRewardType::ManagerUnlocked:
        return "manager";
    case XpRewardType::ReceptionistUnlocked:
        return "receptionist";
    case XpRewardType::NewPainting:
        return "painting";
    case XpRewardType::DecorUnlocked:
        return "decor";
    // Types without a case of their own, None among them, get the room title.
    default:
        return "room";
    }
}

void XpRewardUIController::UpdateUI(XpRewardType type, int newReward) {
    reward = newReward;
    // The tutorial always shows the plain reward.
    bonus = TutorialPending() ? 1 : RewardBonus::Draw();
    if (auto* title = titleImage.get()) title->SetSprite("Texts/" + GetImageName(type));
    RewardBonus::Show(reward, bonus, arrowImage.get(), rewardText.get(), bonusRewardText.get());
}

void XpRewardUIController::CloseUI(bool withBonus) {
    // Hiding the panel below would drop a delayed call of its own, so the tutorial canvas, which
    // stays up for the whole tutorial, runs the wait for popup 2.
    if (TutorialPending() && TutorialUIController::Instance)
        TutorialUIController::Instance->ShowTutorialAfter(2, 0.6f);
    // A reward of 20 with a bonus of 3 pays 60, or 20 when the bonus is declined; with the
    // tutorial's bonus of 1 both ways pay 20.
    if (UserManager::Instance) UserManager::Instance->AddXp(reward * (withBonus ? bonus : 1), true);
    if (MainUIController::Instance) MainUIController::Instance->ShowXpRewardUI(XpRewardType::None, 0, false);
}

// Skips the 0.6 second wait of CloseUI, but the popup still holds back while the reward panel is
// active. Asking again while 2 is waiting adds no second entry.
void XpRewardUIController::ShowTutorialPopup2() {
    if (TutorialUIController::Instance) TutorialUIController::Instance->ShowTutorial(2);
}

ENGINE_REGISTER_COMPONENT(XpRewardUIController);

} // namespace curator
