#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"

#include <string>

namespace curator {

// A painting's floating panel in the museum: buy, examine, restore and clean buttons and the dust
// sign of a dirty painting seen from afar.
class PaintingUIController : public engine::Component {
    ENGINE_COMPONENT(PaintingUIController)
public:
    static inline int cleanPrice = 50;

    engine::Handle<engine::GameObject> buyButton;
    engine::Handle<engine::GameObject> examineButton;
    engine::Handle<engine::GameObject> restoreButton;
    engine::Handle<engine::Button> cleanButton;
    engine::Handle<engine::Text> cleanButtonPriceText;
    engine::Handle<engine::Image> dustImage;
    engine::Handle<engine::Image> healthProgress; // a fill; the game's flow never drives it
    engine::Handle<engine::GameObject> painting;

    PaintingUIController();
    void Describe(engine::FieldVisitor& v) override;
    void Start() override;

    void UpdateUI(engine::Vec2 position, bool isPlayerCloseToPainting, bool hasBeenRestored, bool isAttached,
                  bool hasBeenBonusSelected, bool isDirty);
    void UpdateCleanButtonPrice(int price);
    void UpdateCleanButton();
    void ShowBuyButton(bool show);
    void ShowCleanButton(bool show);
    void ShowExamineButton(bool show);
    void ShowRestoreButton(bool show);
    void ShowDustImage(bool show);
    void ShowHealthProgress(bool show);
    void UpdateHealthProgress(float progress);

    void DidTapBuyButton(bool closeChest);
    void DidTapCleanButton();
    void DidTapExamineButton();

private:
    static int CurrentCleanPrice();
};

} // namespace curator
