#pragma once
#include "engine/Component.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"

namespace curator {

// The cleaning result: the experience earned and a bonus wheel that may multiply it by 2 or 4.
class CleaningUIController : public engine::Component {
    ENGINE_COMPONENT(CleaningUIController)
public:
    engine::Handle<engine::Image> arrowImage;
    engine::Handle<engine::Text> rewardText;
    engine::Handle<engine::Text> bonusRewardText;
    int reward = 0;
    int bonus = 1;

    CleaningUIController();
    void Describe(engine::FieldVisitor& v) override;

    void UpdateUI(int newReward);
    void CloseUI(bool withBonus);
    // The wheel's pointer angle for a bonus, before its random side.
    static float PointerAngle(int bonus);
};

} // namespace curator
