/*
 * Declares a component that other code reaches through Instance and that forwards to three handles
 * set up in the scene.
 */
#pragma once
#include "core/ClickManager.h"
#include "engine/Component.h"
#include "ui/KeyboardController.h"

#include <string>

namespace curator {

// Entry point of the interface's text-entry module; nothing in the game calls it yet.
class UIController : public engine::Component {
    ENGINE_COMPONENT(UIController)
public:
    // Claimed in Awake and released in OnDestroy, so callers should check for null.
    static inline UIController* Instance = nullptr;

    engine::Handle<ClickManager> clickManager;
    engine::Handle<engine::GameObject> inGameUI;
    engine::Handle<KeyboardController> keyboardController;

    void Describe(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    void InitUI();
    void EnableTouch(bool enable);
    void ShowKeyboard(bool show, const std::string& text);
    // Both parameters have the same type, so swapped arguments would still compile: text changes
    // come first, enter second.
    void UpdateKeyboardEvents(KeyboardEvent::Listener onTextChanged, KeyboardEvent::Listener onEnter);
    void ShowKeyboardInfosText(const std::string& text);
};

} // namespace curator
