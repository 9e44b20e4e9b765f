/*
 * Loads an interface from scene JSON, reads the widgets' fields back, and clicks a button through
 * queued pointer events and one frame. The click has to travel from the event system through the
 * button's scene call to the Recorder on another object. At the end the button is copied, and the
 * copy must keep both its rectangle and that call.
 */
#include "engine/ComponentRegistry.h"
#include "engine/SceneIO.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/HorizontalLayoutGroup.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Text.h"
#include "tests/engine/WidgetFixture.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// An interface written as a scene file: every widget field a scene sets is read from it.
const char* kScene = R"({"objects": [
  {"name": "Game", "components": [{"type": "Recorder", "label": "game"}]},
  {"name": "UI", "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 2}],
   "children": [
    {"name": "Level", "components": [
      {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
       "anchoredPosition": [20, -20], "sizeDelta": [200, 30]},
      {"type": "Image", "color": "#ff8000ff", "imageType": "Filled", "fillMethod": "Horizontal",
       "fillAmount": 0.625, "sprite": "Buttons/button_green", "raycastTarget": false}]},
    {"name": "Cash", "components": [
      {"type": "RectTransform", "sizeDelta": [120, 40]},
      {"type": "Text", "text": "1.2k", "fontSize": 36, "alignment": "MiddleRight", "fontStyle": "Bold"}]},
    {"name": "Give", "components": [
      {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 100],
       "sizeDelta": [160, 60]},
      {"type": "Image"},
      {"type": "Button", "disabledColor": [0.5, 0.5, 0.5, 0.5],
       "onClick": [{"target": "Game", "method": "Tick"}]}]},
    {"name": "Row", "components": [
      {"type": "RectTransform", "sizeDelta": [300, 50]},
      {"type": "HorizontalLayoutGroup", "padding": {"left": 4, "right": 4, "top": 2, "bottom": 2},
       "spacing": 12, "childAlignment": "MiddleCenter"}]},
    {"name": "List", "components": [
      {"type": "RectTransform"}, {"type": "RectMask2D"},
      {"type": "ScrollRect", "content": "UI/List/Content", "horizontal": false}],
     "children": [{"name": "Content", "components": [{"type": "RectTransform"}]}]}
  ]}
]})";

TEST(WidgetSceneTest, SceneFieldsLoadAndButtonsCallTheirTargets) {
    testing_support::Recorder::Log().clear();
    World world;
    // The rectangles and the pointer position expected below are worked out for this screen of 540
    // by 960.
    Camera::SetScreenSize({540, 960});
    auto loaded = SceneIO::LoadSceneJson(world, nlohmann::json::parse(kScene), "widgets");
    ASSERT_TRUE(loaded) << loaded.error;
    for (const char* type : {"Canvas", "RectTransform", "Image", "Text", "Button", "ScrollRect",
                             "HorizontalLayoutGroup", "RectMask2D"})
        EXPECT_TRUE(ComponentRegistry::Has(type)) << type;

    auto* level = world.Find("UI/Level")->GetComponent<Image>();
    EXPECT_EQ(level->type, Image::Type::Filled);
    EXPECT_EQ(level->fillMethod, Image::FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(level->fillAmount, 0.625f);
    EXPECT_EQ(level->spritePath(), "Buttons/button_green");
    EXPECT_FALSE(level->raycastTarget);
    // Anchor and pivot are both top-left: the corner starts at (0, 960), moves by (20, -20) to
    // (20, 940), and the height of 30 puts the bottom edge at 910.
    EXPECT_EQ(level->rectTransform()->ScreenRect(), (Rect{20, 910, 200, 30}));
    auto* cash = world.Find("UI/Cash")->GetComponent<Text>();
    EXPECT_EQ(cash->alignment, TextAnchor::MiddleRight);
    EXPECT_EQ(cash->fontStyle, Text::FontStyle::Bold);
    EXPECT_EQ(world.Find("UI/Row")->GetComponent<HorizontalLayoutGroup>()->padding.left, 4);
    EXPECT_EQ(world.Find("UI/List")->GetComponent<ScrollRect>()->content.get(),
              world.Find("UI/List/Content")->GetComponent<RectTransform>());

    auto* give = world.Find("UI/Give")->GetComponent<Button>();
    // The scene gives the button no target graphic, yet it must end up with the Image on its own
    // object.
    EXPECT_EQ(give->targetGraphic.get(), world.Find("UI/Give")->GetComponent<Image>());
    // The button is anchored at the middle of the bottom edge, (270, 0), and raised by 100, so
    // (270, 100) is its centre. Down and up are queued together, so a single frame has to make a
    // whole click of them.
    Input::QueuePointer({PointerEvent::Type::Down, {270, 100}, 0});
    Input::QueuePointer({PointerEvent::Type::Up, {270, 100}, 0});
    world.System<EventSystem>();
    world.Frame(0.016f);
    EXPECT_EQ(world.Find("Game")->GetComponent<testing_support::Recorder>()->ticks, 1);
    give->interactable = false;
    // The scene sets no colour on this image, so the disabled colour is expected to show
    // unchanged.
    EXPECT_EQ(give->targetGraphic->DrawColor(), Color(0.5f, 0.5f, 0.5f, 0.5f));

    // A copy keeps its place and its scene calls.
    GameObject* copy = SceneIO::Instantiate(world, *world.Find("UI/Give"), world.Find("UI"));
    ASSERT_TRUE(copy);
    // Centred on (270, 100) with a size of 160 by 60, the corner is at (270 - 80, 100 - 30) =
    // (190, 70).
    EXPECT_EQ(copy->GetComponent<RectTransform>()->ScreenRect(), (Rect{190, 70, 160, 60}));
    EXPECT_EQ(copy->GetComponent<Button>()->onClick.persistentCalls.size(), 1u);
}

} // namespace
