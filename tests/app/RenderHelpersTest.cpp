#include "engine/render/RichText.h"
#include "engine/render/ScreenSpace.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::render;

namespace {

TEST(RichText, ColoursParseToImGuiOrder) {
    struct Case {
        const char* text;
        std::optional<uint32_t> packed; // 0xAABBGGRR
    };
    const Case cases[] = {
        {"#ff0000", 0xff0000ffu},  {"#00FF0080", 0x8000ff00u}, {"#00f", 0xffff0000u},
        {"#fff8", 0x88ffffffu},    {"red", 0xff0000ffu},       {"Orange", 0xff00a5ffu},
        {"#12345", std::nullopt},  {"#gg0000", std::nullopt},  {"", std::nullopt},
        {"reddish", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto colour = ParseColor(c.text);
        ASSERT_EQ(colour.has_value(), c.packed.has_value());
        if (colour) {
            EXPECT_EQ(ToImGuiColor(*colour), *c.packed);
        }
    }
}

TEST(RichText, SizeAndColourTagsNestAndClose) {
    const Color white{1, 1, 1, 1};
    auto runs = ParseRichText("Level <size=40><color=#ffcc00>12</color> up</size>!", 20, white);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].text, "Level ");
    EXPECT_EQ(runs[0].size, 20);
    EXPECT_EQ(runs[1].text, "12");
    EXPECT_EQ(runs[1].size, 40);
    EXPECT_EQ(ToImGuiColor(runs[1].color), 0xff00ccffu);
    EXPECT_EQ(runs[2].text, " up");
    EXPECT_EQ(runs[2].color, white);
    EXPECT_EQ(runs[2].size, 40);
    EXPECT_EQ(runs[3].text, "!");
    EXPECT_EQ(runs[3].size, 20);
}

TEST(RichText, BrokenTagsStayVisibleText) {
    const Color white{1, 1, 1, 1};
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"a < b", "a < b"}, {"<size=big>x", "<size=big>x"},    {"<color=nope>x</color>", "<color=nope>x"},
        {"x</size>", "x"},  {"<b>bold</b> text", "bold text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string shown;
        for (const TextRun& r : ParseRichText(c.text, 20, white))
            shown += r.text;
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(ScreenSpace, MouseRowsFlipToBottomLeftOrigin) {
    const Vec2 window{540, 960};
    EXPECT_EQ(WindowToScreen({0, 0}, window, window), Vec2(0, 959));
    EXPECT_EQ(WindowToScreen({539, 959}, window, window), Vec2(539, 0));
    EXPECT_EQ(WindowToScreen({100, 300}, window, window), Vec2(100, 659));
    // A high-density display draws twice as many pixels as the window has points.
    EXPECT_EQ(WindowToScreen({100, 959}, window, window * 2.0f), Vec2(200, 0));
    EXPECT_EQ(TouchToScreen({0.25f, 0.25f}, window), Vec2(135, 720));
    // The interface flip is its own inverse.
    EXPECT_EQ(ScreenToImGui(ScreenToImGui({10, 20}, 960), 960), Vec2(10, 20));
    EXPECT_EQ(ScreenToImGui({10, 0}, 960), Vec2(10, 960));
}

} // namespace
