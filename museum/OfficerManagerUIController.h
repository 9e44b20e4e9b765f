#pragma once
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Handle.h"

namespace engine {
class Animator;
class Button;
class Text;
} // namespace engine

namespace curator {

// The office manager's panel: the current entrance price and the price of raising it by one.
class OfficerManagerUIController : public engine::Component {
    ENGINE_COMPONENT(OfficerManagerUIController)
public:
    static constexpr int MAX_ENTRANCE_PRICE = 5;

    engine::Handle<engine::Text> entrancePriceText;
    engine::Handle<engine::Text> increasePriceText;
    engine::Handle<engine::Text> increaseTitleText;
    engine::Handle<engine::Button> increasePriceButton;
    engine::Handle<engine::Animator> animator;

    OfficerManagerUIController();
    void Describe(engine::FieldVisitor& v) override;
    void Awake() override;

    void UpdateUI(float x, float y);
    static int GetIncreasePrice(int entrancePrice);
    void IncreasePrice();
    void Hide();
};

} // namespace curator
