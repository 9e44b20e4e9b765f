/*
 * Switches a button on or off and makes its art match: the button's own image swaps its sprite,
 * while images and texts on its children change only their alpha. A null button is ignored. Text
 * fades less than images, to 0.75 against 0.5.
 */
#include "paintings/PanelButton.h"

#include "engine/GameObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"

namespace curator {

void PanelButton::Enable(engine::Button* button, bool enable) {
    if (!button) return;
    button->SetEnabled(enable);
    engine::GameObject& object = button->gameObject();
    if (auto* image = object.GetComponent<engine::Image>())
        image->SetSprite(std::string("Buttons/") + (enable ? "button_green" : "button_gray"));
    for (engine::GameObject* child : object.children()) {
        if (auto* image = child->GetComponent<engine::Image>()) image->color.a = enable ? 1.0f : 0.5f;
        if (auto* text = child->GetComponent<engine::Text>()) text->color.a = enable ? 1.0f : 0.75f;
    }
}

} // namespace curator
