#pragma once
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/widgets/HorizontalLayoutGroup.h"
#include "engine/widgets/Text.h"
#include "ui/KeyboardEvent.h"
#include "ui/KeyboardState.h"

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace curator {

// The game's own on-screen keyboard: keys built from a template into layout rows, a text buffer, and
// a slide in from the bottom edge. Nothing in the game opens it yet; it waits for a caller.
class KeyboardController : public engine::Component {
    ENGINE_COMPONENT(KeyboardController)
public:
    static constexpr float kKeySpacing = 12;

    engine::Handle<engine::GameObject> keyboardButton;
    std::vector<engine::Handle<engine::HorizontalLayoutGroup>> keyboardRows;
    std::vector<std::string> keyboardLetters;
    engine::Handle<engine::Text> infosText;
    engine::Handle<engine::GameObject> floattingLetter;
    bool isUpperCase = true;
    bool shouldActionKeyboard = false;
    // Empty optional: no text buffer; typing then still reports, with no text.
    std::optional<std::string> currentText = std::string();
    std::vector<engine::Handle<engine::Text>> keyboardButtonsText;
    KeyboardState keyboardState = KeyboardState::Hidden;
    KeyboardEvent OnTextChanged;
    KeyboardEvent OnEnter;

    KeyboardController();
    void Describe(engine::FieldVisitor& v) override;
    void Start() override;

    void ShowKeyboard(bool show);
    void SetText(const std::string& text) { currentText = text; }
    void AppendText(const std::string& text);
    void ShowInfosText(const std::string& text);
    void HideInfosText();
    void DidTapKeyboardButton(engine::Text* label);
    void DidTapShiftButton();
    void DidTapEraseButton();
    void DidTapSpaceButton() { AppendText(" "); }
    void DidTapEnterButton();
    engine::Routine ShowFloatingLetter(float delay, engine::Handle<engine::Text> label, bool show);

    // The width every key gets: the narrowest fit over all rows.
    float KeyWidth() const;
    void BuildKeys();

private:
    engine::Routine BuildAfterFirstFrame();
    void Slide(bool up);
    void DidEndSlide();
    std::string Cased(const std::string& s) const;
};

} // namespace curator
