/*
 * Shows the reward for a completed level next to a drawn bonus, then pays it when the panel is
 * closed. UpdateUI has to run before CloseUI, because it stores the reward and the bonus that
 * CloseUI pays out.
 */
#include "ui/LevelCompletedUIController.h"

#include "core/Level.h"
#include "core/MainUIController.h"
#include "core/UserManager.h"
#include "engine/ComponentRegistry.h"
#include "ui/LevelDisplay.h"
#include "ui/RewardBonus.h"

namespace curator {

LevelCompletedUIController::LevelCompletedUIController() {
    // The panel's two buttons.
    RegisterOperation("CloseWithBonus", [this] { CloseUI(true); });
    RegisterOperation("CloseWithoutBonus", [this] { CloseUI(false); });
}

void LevelCompletedUIController::Describe(engine::FieldVisitor& v) {
    v.Field("arrowImage", arrowImage);
    v.Field("rewardText", rewardText);
    v.Field("bonusRewardText", bonusRewardText);
    v.Field("levelProgressImage", levelProgressImage);
    v.Field("levelText", levelText);
    v.Field("levelProgressText", levelProgressText);
    v.Field("minImageFillAmount", minImageFillAmount);
}

void LevelCompletedUIController::UpdateUI(int newReward) {
    reward = newReward;
    // Drawn once and kept, so the multiplier shown is the one paid later.
    bonus = RewardBonus::Draw();
    RewardBonus::Show(reward, bonus, arrowImage.get(), rewardText.get(), bonusRewardText.get());
    Level* level = LevelDisplay::CurrentLevel();
    // Without a current level the reward is still on show and can be paid; the level widgets just
    // keep their old content.
    if (!level) return;
    int xp = UserManager::Instance ? UserManager::Instance->GetXp() : 0;
    // Unlike the heads-up display, the progress shown here is not capped at the level's target.
    LevelDisplay::Show(*level, xp, minImageFillAmount, false, levelText.get(), levelProgressImage.get(),
                       levelProgressText.get());
}

void LevelCompletedUIController::CloseUI(bool withBonus) {
    // The bonus multiplies the reward: 300 with a bonus of 3 pays 900, and 300 without it.
    if (UserManager::Instance) UserManager::Instance->AddCash(reward * (withBonus ? bonus : 1), true);
    if (MainUIController::Instance)
        StartCoroutine(MainUIController::Instance->ShowLevelCompletedUI(0, 0, false));
}

ENGINE_REGISTER_COMPONENT(LevelCompletedUIController);

} // namespace curator
