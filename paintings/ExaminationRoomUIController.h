#pragma once
#include "engine/Component.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Text.h"

namespace curator {

class PaintingController;

// The examination screen: the painting's price, a buy button and an exit button.
class ExaminationRoomUIController : public engine::Component {
    ENGINE_COMPONENT(ExaminationRoomUIController)
public:
    engine::Handle<engine::Button> buyButton;
    engine::Handle<engine::Text> pricetext;

    ExaminationRoomUIController();
    void Describe(engine::FieldVisitor& v) override;

    void UpdateUI(PaintingController* paintingController);
    // The cash is not checked again here: the button is only enabled when the player can pay.
    void BuyPainting();
    void ExitRoom();
};

} // namespace curator
