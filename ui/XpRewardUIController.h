#pragma once
#include "core/XpRewardType.h"
#include "engine/Component.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"

#include <string>

namespace curator {

// The experience reward panel shown for a new room, new staff or a newly hung painting.
class XpRewardUIController : public engine::Component {
    ENGINE_COMPONENT(XpRewardUIController)
public:
    engine::Handle<engine::Image> titleImage;
    engine::Handle<engine::Image> arrowImage;
    engine::Handle<engine::Text> rewardText;
    engine::Handle<engine::Text> bonusRewardText;
    int reward = 0;
    int bonus = 1;

    XpRewardUIController();
    void Describe(engine::FieldVisitor& v) override;
    void UpdateUI(XpRewardType type, int newReward);
    static std::string GetImageName(XpRewardType type);
    void CloseUI(bool withBonus);
    void ShowTutorialPopup2();
};

} // namespace curator
