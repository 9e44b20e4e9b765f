#pragma once
#include "engine/Component.h"

namespace curator {

class BonusChestController;

// On the chest's lid: once it has closed, the chest starts shaking to draw the player back.
class BonusChestUpAnimatorController : public engine::Component {
    ENGINE_COMPONENT(BonusChestUpAnimatorController)
public:
    engine::Handle<BonusChestController> bonusChestController;

    BonusChestUpAnimatorController();
    void Describe(engine::FieldVisitor& v) override;
    void DidCloseChest();
};

} // namespace curator
