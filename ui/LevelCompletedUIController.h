#pragma once
#include "engine/Component.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"

namespace curator {

// The level-up panel: pays the completed level's cash reward, with or without the drawn bonus.
class LevelCompletedUIController : public engine::Component {
    ENGINE_COMPONENT(LevelCompletedUIController)
public:
    engine::Handle<engine::Image> arrowImage;
    engine::Handle<engine::Text> rewardText;
    engine::Handle<engine::Text> bonusRewardText;
    engine::Handle<engine::Image> levelProgressImage;
    engine::Handle<engine::Text> levelText;
    engine::Handle<engine::Text> levelProgressText;
    int reward = 0;
    int bonus = 1;
    float minImageFillAmount = 0.25f;

    LevelCompletedUIController();
    void Describe(engine::FieldVisitor& v) override;
    void UpdateUI(int newReward);
    void CloseUI(bool withBonus);
};

} // namespace curator
