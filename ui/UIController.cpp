/*
 * Passes interface calls on to the click manager, the in-game panel and the keyboard. Each is held
 * by a handle, and a call whose handle is empty does nothing.
 */
#include "ui/UIController.h"

#include "core/Singleton.h"
#include "engine/ComponentRegistry.h"

namespace curator {

void UIController::Describe(engine::FieldVisitor& v) {
    v.Field("clickManager", clickManager);
    v.Field("inGameUI", inGameUI);
    v.Field("keyboardController", keyboardController);
}

void UIController::Awake() {
    Singleton::Claim(Instance, this);
}
void UIController::OnDestroy() {
    Singleton::Release(Instance, this);
}

void UIController::InitUI() {
    if (auto* o = inGameUI.get()) o->SetActive(true);
}

// Switches the click manager's whole game object, so other components on it stop and start as
// well.
void UIController::EnableTouch(bool enable) {
    if (auto* c = clickManager.get()) c->gameObject().SetActive(enable);
}

void UIController::ShowKeyboard(bool show, const std::string& text) {
    auto* k = keyboardController.get();
    if (!k) return;
    k->ShowKeyboard(show);
    // Set after ShowKeyboard, so this text is the one that stays, also when the keyboard is being
    // hidden.
    k->currentText = text;
}

void UIController::UpdateKeyboardEvents(KeyboardEvent::Listener onTextChanged,
                                        KeyboardEvent::Listener onEnter) {
    auto* k = keyboardController.get();
    if (!k) return;
    // Old listeners go first, so a new text field replaces the previous one's callbacks instead of
    // both being called.
    k->OnEnter.RemoveAllListeners();
    k->OnTextChanged.RemoveAllListeners();
    k->OnEnter.AddListener(std::move(onEnter));
    k->OnTextChanged.AddListener(std::move(onTextChanged));
}

void UIController::ShowKeyboardInfosText(const std::string& text) {
    if (auto* k = keyboardController.get()) k->ShowInfosText(text);
}

ENGINE_REGISTER_COMPONENT(UIController);

} // namespace curator
