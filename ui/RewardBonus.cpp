/*
 * Draws the multiplier and fills in the dial. Show takes the bonus as an argument, so the caller
 * can fix it and reuse it for the payout.
 */
#include "ui/RewardBonus.h"

#include "engine/GameObject.h"
#include "engine/Random.h"

namespace curator {

int RewardBonus::Draw() {
    // A single draw decides: 0.5 is past 0.45 but below 0.8 and gives 2.
    float r = engine::Random::Value();
    return r < 0.45f ? 1 : r < 0.8f ? 2 : 4;
}

float RewardBonus::ArrowAngle(int bonus) {
    float a = bonus == 1 ? 75.0f : bonus == 2 ? 35.0f : 0.0f;
    return engine::Random::Value() < 0.5f ? -a : a;
}

void RewardBonus::Show(int reward, int bonus, engine::Image* arrow, engine::Text* rewardText,
                       engine::Text* bonusText) {
    float angle = ArrowAngle(bonus);
    if (arrow) arrow->transform().SetLocalEulerAngles({0, 0, angle});
    if (rewardText) rewardText->text = "+" + std::to_string(reward);
    if (bonusText) bonusText->text = "+" + std::to_string(reward * bonus);
}

} // namespace curator
