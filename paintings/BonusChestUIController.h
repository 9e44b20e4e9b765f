#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Animator;
class Button;
} // namespace engine

namespace curator {

// The chest's floating panel with its open button.
class BonusChestUIController : public engine::Component {
    ENGINE_COMPONENT(BonusChestUIController)
public:
    engine::Handle<engine::Button> chestButton;
    engine::Handle<engine::Animator> animator;

    BonusChestUIController();
    void Describe(engine::FieldVisitor& v) override;
    void Awake() override;

    void UpdateUI(engine::Vec2 position);
    void OpenChest();
    void Hide();

private:
    // Some painting hangs nowhere, so an opening has something to choose.
    static bool HasPaintingToGive();
};

} // namespace curator
