// Every label of the shipped interface reads against the panel, badge or button it is drawn on: at least
// 4.5:1 between the text's colour and each part of its backdrop's middle. A backdrop that lets the museum
// show through is taken over the worst scene for that text (white behind light text, black behind dark),
// since the camera can put anything there.
#include "engine/GameObject.h"
#include "engine/SceneIO.h"
#include "engine/Sprite.h"
#include "engine/World.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "tests/support/TempSettingsStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

float Linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float Luminance(engine::Vec3 c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}
float Contrast(engine::Vec3 a, engine::Vec3 b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

bool Draws(const engine::GameObject& o) {
    const auto* image = o.GetComponent<engine::Image>();
    return image && image->color.a > 0 && (image->sprite() || image->spritePath().empty());
}

// The nearest graphic under a label: an earlier sibling (drawn before it) that covers its middle, or
// its parent, up the tree until one draws something.
const engine::Image* Backdrop(const engine::GameObject& label) {
    const engine::Vec2 middle = label.GetComponent<engine::RectTransform>()->ScreenRect().center();
    for (const engine::GameObject* o = &label; o->parent(); o = o->parent()) {
        const auto& siblings = o->parent()->children();
        for (auto it = std::find(siblings.begin(), siblings.end(), o); it != siblings.begin();) {
            const engine::GameObject* under = *--it;
            const auto* rect = under->GetComponent<engine::RectTransform>();
            if (Draws(*under) && rect && rect->ScreenRect().Contains(middle))
                return under->GetComponent<engine::Image>();
        }
        if (Draws(*o->parent())) return o->parent()->GetComponent<engine::Image>();
    }
    return nullptr;
}

// The lowest contrast between the text's colour and its backdrop at a grid of points over where the
// text's glyphs lie (the middle three fifths of its width, a band the font's size high), read from the
// backdrop's sprite there.
float WorstContrast(const engine::Text& text, const engine::Image& backdrop) {
    const engine::Color tint = backdrop.color;
    const std::shared_ptr<engine::Sprite> sprite = backdrop.sprite();
    const engine::Rect under = backdrop.gameObject().GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::Rect own = text.gameObject().GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::Vec3 ink(text.color);
    // The band the glyphs fill: about the font's size, at the top, middle or foot of the rectangle.
    const float band = std::min(own.height, 0.7f * static_cast<float>(text.fontSize));
    const int row = static_cast<int>(text.alignment) / 3; // 0 upper, 1 middle, 2 lower
    const float bandFoot = row == 0 ? own.yMax() - band : row == 1 ? own.center().y - band / 2 : own.y;
    float worst = 1e9f;
    constexpr int kGrid = 9;
    for (int i = 0; i < kGrid; ++i)
        for (int j = 0; j < kGrid; ++j) {
            const engine::Vec2 at(own.x + own.width * (0.2f + 0.6f * i / (kGrid - 1)),
                                  bandFoot + band * j / (kGrid - 1));
            const float u = (at.x - under.x) / under.width, v = (at.y - under.y) / under.height;
            if (u < 0 || u > 1 || v < 0 || v > 1) continue; // beside the backdrop: what is there is unknown
            engine::Color c = tint;
            if (sprite && sprite->width() > 0) {
                const int x = std::min(static_cast<int>(u * sprite->width()), sprite->width() - 1);
                const int y = std::min(static_cast<int>((1 - v) * sprite->height()), sprite->height() - 1);
                const uint8_t* p = &sprite->pixels()[(static_cast<size_t>(y) * sprite->width() + x) * 4];
                c *= engine::Color(p[0], p[1], p[2], p[3]) / 255.0f;
            }
            const engine::Vec3 colour(c);
            // What shows through a backdrop that is not opaque: the worst scene for this text.
            const engine::Vec3 behind =
                Luminance(ink) > Luminance(colour) ? engine::Vec3(1) : engine::Vec3(0);
            const engine::Vec3 shown = colour * c.a + behind * (1 - c.a);
            const engine::Vec3 drawn = ink * text.color.a + shown * (1 - text.color.a);
            worst = std::min(worst, Contrast(drawn, shown));
        }
    return worst;
}

void CollectTexts(const engine::GameObject& o, std::vector<const engine::Text*>& out) {
    if (const auto* t = o.GetComponent<engine::Text>()) out.push_back(t);
    for (const engine::GameObject* child : o.children())
        CollectTexts(*child, out);
}

std::string PathOf(const engine::GameObject& o) {
    return o.parent() ? PathOf(*o.parent()) + "/" + o.name() : o.name();
}

TEST(TextContrast, EveryLabelReadsAgainstWhatItIsDrawnOn) {
    testing_support::TempSettingsStore store;
    engine::World world;
    auto loaded = engine::SceneIO::LoadScene(world, "scenes/main.json");
    ASSERT_TRUE(loaded) << loaded.error;
    world.Frame(1.0f / 60);
    engine::GameObject* canvas = world.Find("UI/Canvas");
    ASSERT_TRUE(canvas);
    // The panels the museum makes as it needs them, each from its template.
    for (const char* made : {"ui_painting_panel", "ui_locked_spot_panel"})
        ASSERT_TRUE(engine::SceneIO::Instantiate(world, engine::TemplateRef{made}, canvas)) << made;
    std::vector<const engine::Text*> texts;
    CollectTexts(*canvas, texts);
    int checked = 0;
    for (const engine::Text* text : texts) {
        const engine::Image* backdrop = Backdrop(text->gameObject());
        if (!backdrop || text->text.empty())
            continue; // floats over the museum on its own (the "+xp" text, the log line)
        ++checked;
        EXPECT_GE(WorstContrast(*text, *backdrop), 4.5f) << PathOf(text->gameObject()) << " \"" << text->text
                                                         << "\" on " << PathOf(backdrop->gameObject());
    }
    EXPECT_GT(checked, 50);
}

} // namespace
