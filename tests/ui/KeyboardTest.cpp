/*
 * Exercises the on-screen keyboard from key layout through typing to its slide in and out, and the
 * panel that rests on a measured keyboard height. The fixture builds a canvas, two letter rows and
 * an inactive template key, then runs one frame so that the real keys exist before a test begins.
 * The tests tap keys by calling the controller's handlers and follow the outcome through its
 * events, its state field and the positions of its rectangles.
 */
#include "engine/World.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/HorizontalLayoutGroup.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "services/AnimationManager.h"
#include "ui/KeyboardController.h"
#include "ui/KeyboardPanelController.h"

#include <gtest/gtest.h>

using namespace curator;

namespace {

struct KeyboardFixture : ::testing::Test {
    engine::World world;
    KeyboardController* keyboard = nullptr;
    engine::GameObject* keyboardObject = nullptr;

    // Call this only once keyboardObject exists, because the row becomes its child.
    engine::HorizontalLayoutGroup* Row(const char* name, float width) {
        engine::GameObject* o = world.CreateObject(name, keyboardObject);
        o->AddComponent<engine::RectTransform>()->SetSizeDelta({width, 100});
        auto* row = o->AddComponent<engine::HorizontalLayoutGroup>();
        row->padding.left = 10;
        return row;
    }

    void SetUp() override {
        engine::GameObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<engine::RectTransform>()->SetSizeDelta({1080, 1920});
        keyboardObject = world.CreateObject("Keyboard", canvas);
        keyboardObject->AddComponent<engine::RectTransform>()->SetSizeDelta({1000, 400});
        engine::GameObject* key = world.CreateObject("Key", canvas);
        key->AddComponent<engine::RectTransform>()->SetSizeDelta({50, 80});
        key->AddComponent<engine::Button>();
        world.CreateObject("Label", key)->AddComponent<engine::Text>();
        // The template stays hidden; the 19 keys counted below are the ones built from the
        // letters, 10 + 9.
        key->SetActive(false);
        keyboard = keyboardObject->AddComponent<KeyboardController>();
        keyboard->keyboardButton = key;
        keyboard->keyboardRows = {Row("Row1", 1000), Row("Row2", 1000)};
        keyboard->keyboardLetters = {"qwertyuiop", "asdfghjkl"};
        world.Frame(0.01f); // the keys are built at the end of the first frame
    }
};

TEST_F(KeyboardFixture, KeysShareTheNarrowestRowsWidth) {
    EXPECT_NEAR(keyboard->KeyWidth(), 87.2f, 1e-3f);
    ASSERT_EQ(keyboard->keyboardButtonsText.size(), 19u);
    // This key is in the nine-letter row, yet it has the shared width of 87.2 and is not stretched
    // to fill its row. Its height of 80 is the template's.
    auto* last = keyboard->keyboardButtonsText.back().get();
    EXPECT_EQ(last->text, "L");
    auto* rect = last->gameObject().parent()->GetComponent<engine::RectTransform>();
    EXPECT_NEAR(rect->size().x, 87.2f, 1e-3f);
    EXPECT_NEAR(rect->size().y, 80.0f, 1e-3f);
}

TEST_F(KeyboardFixture, TypingShiftEraseAndEnter) {
    std::vector<std::string> changes, enters;
    keyboard->OnTextChanged.AddListener([&](const std::string& t) { changes.push_back(t); });
    keyboard->OnEnter.AddListener([&](const std::string& t) { enters.push_back(t); });
    engine::Text* a = keyboard->keyboardButtonsText[10].get(); // the row "asdf..." starts here
    // Typing begins in capitals, so this tap gives "A"; after one tap on shift the same key gives
    // "a".
    keyboard->DidTapKeyboardButton(a);
    keyboard->DidTapShiftButton();
    keyboard->DidTapKeyboardButton(a);
    keyboard->DidTapSpaceButton();
    EXPECT_EQ(changes, (std::vector<std::string>{"A", "Aa", "Aa "}));
    keyboard->DidTapEnterButton();
    EXPECT_EQ(enters, (std::vector<std::string>{"Aa "}));
    // Enter has emptied the text. Had "Aa " been kept, this erase would have reported "Aa".
    keyboard->DidTapEraseButton();
    EXPECT_EQ(changes.back(), ""); // erase on empty text still reports
}

TEST_F(KeyboardFixture, HideAskedWhileShowingSlidesBackDownAfterwards) {
    world.CreateObject("Tweens")->AddComponent<AnimationManager>();
    float startY = keyboardObject->transform().localPosition().y;
    keyboard->ShowKeyboard(true);
    EXPECT_EQ(keyboard->keyboardState, KeyboardState::Showing);
    // A hide asked for during the slide up is noted in shouldActionKeyboard and carried out later.
    // The first 40 frames last about 0.67 seconds, enough for the slide up to end and the slide
    // down to begin; 40 more bring the keyboard to rest.
    keyboard->ShowKeyboard(false);
    EXPECT_TRUE(keyboard->shouldActionKeyboard);
    for (int i = 0; i < 40; ++i)
        world.Frame(1.0f / 60);
    EXPECT_EQ(keyboard->keyboardState, KeyboardState::Hiding);
    EXPECT_GT(keyboardObject->transform().localPosition().y, startY + 200); // on its way down from 400
    for (int i = 0; i < 40; ++i)
        world.Frame(1.0f / 60);
    EXPECT_EQ(keyboard->keyboardState, KeyboardState::Hidden);
    EXPECT_NEAR(keyboardObject->transform().localPosition().y, startY, 1.0f);
}

TEST(KeyboardPanel, RestsOnTheMeasuredHeightInItsOwnUnits) {
    engine::World world;
    auto* o = world.CreateObject("Panel");
    auto* rect = o->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({540, 480}); // half the default 960-pixel screen
    rect->SetAnchoredPosition({12, 300});
    auto* panel = o->AddComponent<KeyboardPanelController>();
    KeyboardPanelController::measureKeyboardHeight = [](bool) { return 301; };
    world.Frame(0.01f);
    EXPECT_EQ(rect->anchoredPosition(), engine::Vec2(12, 150)); // 301 / 2, truncated
    // The hook is static, so clearing it keeps it from reaching later tests. It also covers the
    // case without a measurement: the height is then 0 and the panel drops to y = 0.
    KeyboardPanelController::measureKeyboardHeight = nullptr;
    world.Frame(0.01f);
    EXPECT_EQ(panel->GetKeyboardHeight(false), 0);
    EXPECT_EQ(rect->anchoredPosition().y, 0);
}

} // namespace
