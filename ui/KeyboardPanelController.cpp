/*
 * Moves the panel each frame to the height of the system's soft keyboard, converted from screen
 * pixels to the panel's own units, and leaves its x alone.
 */
#include "ui/KeyboardPanelController.h"

#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"

namespace curator {

void KeyboardPanelController::Awake() {
    panel = gameObject().GetComponent<engine::RectTransform>();
}

void KeyboardPanelController::Update() {
    auto* rect = panel.get();
    if (!rect) return;
    engine::Vec2 p = rect->anchoredPosition();
    rect->SetAnchoredPosition({p.x, static_cast<float>(GetRelativeKeyboardHeight(rect, false))});
}

int KeyboardPanelController::GetRelativeKeyboardHeight(const engine::RectTransform* rect,
                                                       bool includeInput) const {
    if (!rect) return 0;
    float rectHeight = rect->size().y;
    float screenHeight = engine::Camera::ScreenSize().y;
    // Guards the two divisions below against a zero size.
    if (rectHeight <= 0 || screenHeight <= 0) return 0;
    // Divides by the number of screen pixels per panel unit: on a screen 1920 high with a panel
    // 960 high, a keyboard of 600 pixels gives 600 / 2 = 300. The cast drops any fraction.
    return static_cast<int>(static_cast<float>(GetKeyboardHeight(includeInput)) /
                            (screenHeight / rectHeight));
}

int KeyboardPanelController::GetKeyboardHeight(bool includeInput) const {
    if (measureKeyboardHeight) return measureKeyboardHeight(includeInput);
    // SDL can say whether an on-screen keyboard is shown but not how tall it is, and desktops have none.
    return 0;
}

ENGINE_REGISTER_COMPONENT(KeyboardPanelController);

} // namespace curator
