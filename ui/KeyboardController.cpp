/*
 * Builds an on-screen keyboard from one template key and turns taps into text. Start waits for the
 * first frame to end, then BuildKeys gives the keys one shared width and ties each button to its
 * own label. Taps reach currentText through AppendText or the erase and enter handlers, and two
 * events report the result. A tap types what its label shows, so shift changes the input by
 * rewriting the labels. The slide is a separate state machine: ShowKeyboard takes requests, Slide
 * starts a move, and DidEndSlide settles the state and runs a reversal held over from the move.
 */
#include "ui/KeyboardController.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/SceneIO.h"
#include "engine/World.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RectTransform.h"
#include "services/AnimationManager.h"

#include <algorithm>
#include <cctype>

namespace curator {

KeyboardController::KeyboardController() {
    // ShowInfosText schedules this operation by its name, so the string here and the one there
    // must stay the same.
    RegisterOperation("HideInfosText", [this] { HideInfosText(); });
    RegisterOperation("DidTapShiftButton", [this] { DidTapShiftButton(); });
    RegisterOperation("DidTapEraseButton", [this] { DidTapEraseButton(); });
    RegisterOperation("DidTapSpaceButton", [this] { DidTapSpaceButton(); });
    RegisterOperation("DidTapEnterButton", [this] { DidTapEnterButton(); });
}

void KeyboardController::Describe(engine::FieldVisitor& v) {
    v.Field("keyboardButton", keyboardButton);
    v.Field("keyboardRows", keyboardRows);
    v.Field("keyboardLetters", keyboardLetters);
    v.Field("infosText", infosText);
    v.Field("floattingLetter", floattingLetter);
    v.Field("isUpperCase", isUpperCase);
}

void KeyboardController::Start() {
    StartCoroutine(BuildAfterFirstFrame());
}

engine::Routine KeyboardController::BuildAfterFirstFrame() {
    // The layout rows have their sizes only once the first frame has been laid out.
    co_await engine::EndOfFrame{};
    BuildKeys();
}

float KeyboardController::KeyWidth() const {
    float width = std::numeric_limits<float>::max();
    for (size_t i = 0; i < keyboardRows.size(); ++i) {
        auto* row = keyboardRows[i].get();
        // Skipping rows without letters also keeps n above zero for the division below.
        if (!row || i >= keyboardLetters.size() || keyboardLetters[i].empty()) continue;
        auto* rect = row->gameObject().GetComponent<engine::RectTransform>();
        float rowWidth = rect ? rect->size().x : 0;
        float n = static_cast<float>(keyboardLetters[i].size());
        // The left padding stands for both sides. A row 1000 wide with padding 20 and 10 letters
        // gives (1000 - 40 - 9 * 12) / 10 = 85.2.
        width = std::min(width, (rowWidth - 2.0f * row->padding.left - (n - 1) * kKeySpacing) / n);
    }
    return width;
}

std::string KeyboardController::Cased(const std::string& s) const {
    std::string out = s;
    // Works byte by byte; the cast to unsigned char is needed because toupper and tolower are
    // undefined for negative values.
    for (char& c : out)
        c = static_cast<char>(isUpperCase ? std::toupper(static_cast<unsigned char>(c))
                                          : std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void KeyboardController::BuildKeys() {
    engine::GameObject* prototype = keyboardButton.get();
    if (!prototype) return;
    float width = KeyWidth();
    // Rows and letter strings pair up by index, and a surplus of either is ignored. Keys are only
    // ever added, so a second call would put another set beside the first.
    for (size_t i = 0; i < keyboardRows.size() && i < keyboardLetters.size(); ++i) {
        auto* row = keyboardRows[i].get();
        if (!row) continue;
        for (char c : keyboardLetters[i]) {
            engine::GameObject* key = engine::SceneIO::Instantiate(world(), *prototype, &row->gameObject());
            if (!key) continue;
            key->SetActive(true);
            if (auto* rect = key->GetComponent<engine::RectTransform>())
                rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, width);
            auto* label = key->GetComponentInChildren<engine::Text>(true);
            if (!label) continue;
            label->text = Cased(std::string(1, c));
            engine::Handle<engine::Text> handle(label);
            keyboardButtonsText.push_back(handle);
            // The listener holds a handle and reads the label when tapped, so it types the case
            // shown at that moment; a null label types nothing.
            if (auto* button = key->GetComponent<engine::Button>())
                button->onClick.AddListener([this, handle] { DidTapKeyboardButton(handle.get()); });
        }
    }
}

void KeyboardController::DidTapKeyboardButton(engine::Text* label) {
    if (label) AppendText(label->text);
}

void KeyboardController::AppendText(const std::string& text) {
    if (currentText) *currentText += text;
    OnTextChanged.Invoke(currentText.value_or(std::string()));
}

// Erasing an empty buffer changes nothing but still raises OnTextChanged.
void KeyboardController::DidTapEraseButton() {
    if (currentText && !currentText->empty()) currentText->pop_back();
    OnTextChanged.Invoke(currentText.value_or(std::string()));
}

void KeyboardController::DidTapEnterButton() {
    // Listeners get the text before the buffer is emptied. The reset also gives an absent buffer
    // an empty string, so later typing is stored.
    OnEnter.Invoke(currentText.value_or(std::string()));
    currentText = std::string();
}

void KeyboardController::DidTapShiftButton() {
    isUpperCase = !isUpperCase;
    // Recasing what each label already shows is enough, as Cased depends only on the text and the
    // flag just flipped.
    for (auto& h : keyboardButtonsText)
        if (auto* t = h.get()) t->text = Cased(t->text);
}

void KeyboardController::ShowInfosText(const std::string& text) {
    auto* label = infosText.get();
    if (!label) return;
    label->text = text;
    // Empty text is already a cleared label, so it needs no timed hide.
    if (!text.empty()) Invoke("HideInfosText", 3.0f);
}

void KeyboardController::HideInfosText() {
    if (auto* label = infosText.get()) label->text.clear();
}

engine::Routine KeyboardController::ShowFloatingLetter(float delay, engine::Handle<engine::Text> label,
                                                       bool show) {
    co_await engine::WaitForSeconds{delay};
    // Both handles are resolved after the wait, since either object may have gone in the meantime.
    engine::GameObject* floating = floattingLetter.get();
    engine::Text* source = label.get();
    if (!floating || !source) co_return;
    floating->SetActive(show);
    if (auto* own = floating->GetComponentInChildren<engine::Text>(true)) own->text = source->text;
    // The label is expected to sit directly under its key, whose position and height place the
    // letter: a key drawn 80 pixels high puts it 120 pixels above the key's position.
    engine::GameObject* key = source->gameObject().parent();
    if (!key) co_return;
    auto* rect = key->GetComponent<engine::RectTransform>();
    // As drawn: the letter is placed in screen pixels, whatever the interface's scale.
    float height = rect ? rect->ScreenRect().height : 0;
    floating->transform().SetPosition(key->transform().position() + engine::math::Up() * (1.5f * height));
}

// A request made during a slide never interrupts it; it only records whether the end state must be
// reversed. The last request wins: while showing, a hide sets the flag and a following show clears
// it again.
void KeyboardController::ShowKeyboard(bool show) {
    switch (keyboardState) {
    case KeyboardState::Hiding:
        shouldActionKeyboard = show;
        return;
    case KeyboardState::Showing:
        shouldActionKeyboard = !show;
        return;
    case KeyboardState::Hidden:
        if (show) Slide(true);
        return;
    case KeyboardState::Shown:
        if (!show) Slide(false);
        return;
    }
}

void KeyboardController::Slide(bool up) {
    // Set before the move starts, so that requests arriving during it are held over instead of
    // starting a second slide.
    keyboardState = up ? KeyboardState::Showing : KeyboardState::Hiding;
    auto* rect = gameObject().GetComponent<engine::RectTransform>();
    float height = rect ? rect->size().y : 0;
    // The move is relative: a panel 400 high goes up by 400 and later down by 400. Starting one
    // from the wrong state would shift the resting place.
    engine::Vec3 by(0, up ? height : -height, 0);
    StartCoroutine(AnimationManager::Translate(
        engine::Handle<engine::GameObject>(&gameObject()), by, AnimationWorld::Local, 0.5f,
        [](float t) { return t; }, AnimationEnd::None, 0, [this] { DidEndSlide(); }));
}

void KeyboardController::DidEndSlide() {
    keyboardState = keyboardState == KeyboardState::Showing ? KeyboardState::Shown : KeyboardState::Hidden;
    if (shouldActionKeyboard) {
        // Cleared before the reverse slide starts; left set, it would turn the keyboard round
        // again at the end of every slide.
        shouldActionKeyboard = false;
        Slide(keyboardState == KeyboardState::Hidden);
    }
}

ENGINE_REGISTER_COMPONENT(KeyboardController);

} // namespace curator
