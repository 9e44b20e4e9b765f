#include "engine/render/ImGuiColor.h"
#include "engine/render/ScreenSpace.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::render;

namespace {

TEST(ImGuiColor, MarkupColoursPackAsAbgr) {
    struct Case {
        const char* text;
        std::optional<uint32_t> packed; // 0xAABBGGRR
    };
    const Case cases[] = {
        {"#ff0000", 0xff0000ffu},  {"#00FF0080", 0x8000ff00u}, {"#00f", 0xffff0000u},
        {"#fff8", 0x88ffffffu},    {"red", 0xff0000ffu},       {"#12345", std::nullopt},
        {"#gg0000", std::nullopt}, {"", std::nullopt},         {"reddish", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseImGuiColor(c.text), c.packed);
    }
    // Out-of-range channels clamp rather than wrap into another colour.
    EXPECT_EQ(ToImGuiColor({2, -1, 0.5f, 1}), 0xff8000ffu);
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
