/*
 * Draws a multiplier for a cleaning reward, shows both possible payouts, and pays one of them as
 * experience before leaving the workshop. UpdateUI has to run before CloseUI, which reads the
 * reward and bonus stored there; the two registered operations differ only in whether the
 * multiplier applies.
 */
#include "paintings/CleaningUIController.h"

#include "core/UserManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "paintings/WorkshopUIController.h"

#include <string>

namespace curator {

ENGINE_REGISTER_COMPONENT(CleaningUIController);

CleaningUIController::CleaningUIController() {
    RegisterOperation("CloseUI", [this] { CloseUI(false); });
    RegisterOperation("CloseUIWithBonus", [this] { CloseUI(true); });
}

void CleaningUIController::Describe(engine::FieldVisitor& v) {
    v.Field("arrowImage", arrowImage);
    v.Field("rewardText", rewardText);
    v.Field("bonusRewardText", bonusRewardText);
}

// A bonus of 4 falls to the default and points straight at 0.
float CleaningUIController::PointerAngle(int b) {
    switch (b) {
    case 1:
        return 75;
    case 2:
        return 35;
    default:
        return 0;
    }
}

void CleaningUIController::UpdateUI(int newReward) {
    reward = newReward;
    // Below 0.45 the bonus is 1, from there to below 0.8 it is 2, otherwise 4. The tutorial
    // ignores this draw and gives 4.
    float r = engine::Random::Value();
    bool tutorial = UserManager::Instance && UserManager::Instance->ShouldShowTutorial();
    if (tutorial)
        bonus = 4;
    else
        bonus = r < 0.45f ? 1 : (r < 0.8f ? 2 : 4);
    if (engine::Image* arrow = arrowImage.get()) {
        // The wheel is symmetric: a bonus of 2 points to 35 or -35 degrees at random.
        float side = engine::Random::Value() < 0.5f ? 1.0f : -1.0f;
        arrow->transform().SetLocalEulerAngles({0, 0, PointerAngle(bonus) * side});
    }
    if (engine::Text* t = rewardText.get()) t->text = "+" + std::to_string(reward);
    if (engine::Text* t = bonusRewardText.get()) t->text = "+" + std::to_string(reward * bonus);
}

void CleaningUIController::CloseUI(bool withBonus) {
    // A reward of 10 with a bonus of 4 pays 40 with the bonus and 10 without.
    int xp = reward * (withBonus ? bonus : 1);
    if (UserManager::Instance) UserManager::Instance->AddXp(xp, true);
    if (WorkshopUIController::Instance) WorkshopUIController::Instance->ExitWorkshop();
}

} // namespace curator
