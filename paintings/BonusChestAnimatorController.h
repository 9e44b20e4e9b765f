#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace curator {

class BonusChestController;

// On the chest body: when its turn ends, the chest hands out its reward and the body turns back.
class BonusChestAnimatorController : public engine::Component {
    ENGINE_COMPONENT(BonusChestAnimatorController)
public:
    engine::Handle<BonusChestController> bonusChestController;
    engine::Quat startRotation{1, 0, 0, 0};
    float delay = 1;

    BonusChestAnimatorController();
    void Describe(engine::FieldVisitor& v) override;
    void Awake() override;

    void DidRotate();
    void ResetRotation();
};

} // namespace curator
