#include "engine/Resources.h"
#include "engine/widgets/HorizontalLayoutGroup.h"
#include "tests/engine/WidgetFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using namespace widget_fixture;

namespace {

// A 400 x 100 row at 70..470 x 100..200, with three 50 x 40 keys.
struct KeyRow {
    // The order of these members matters: each initialiser uses the ones above it, from world to
    // canvas to row to layout.
    World world;
    GameObject* canvas = MakeCanvas(world, "Canvas");
    // A 400 x 100 row at 70..470 x 100..200, with three 50 x 40 keys.
    GameObject* row = MakeRect(world, canvas, "Row", {0, 0}, {70, 100}, {400, 100}, {0, 0});
    HorizontalLayoutGroup* layout = row->AddComponent<HorizontalLayoutGroup>();
    std::vector<RectTransform*> keys;

    KeyRow() {
        layout->padding = {10, 10, 5, 5};
        layout->spacing = 12;
        for (int i = 0; i < 3; ++i)
            keys.push_back(
                MakeRect(world, row, "Key", {0.5f, 0.5f}, {0, 0}, {50, 40})->GetComponent<RectTransform>());
    }
    std::vector<Vec2> Corners() const {
        std::vector<Vec2> out;
        for (RectTransform* k : keys)
            if (k->gameObject().activeSelf()) out.push_back(k->ScreenRect().min());
        return out;
    }
};

struct LayoutTest : ::testing::Test, KeyRow {};

TEST_F(LayoutTest, RowPositionsByAlignment) {
    struct Case {
        TextAnchor align;
        float firstX, y; // screen pixels of the first key's bottom-left corner
    };
    // Row inside the padding: x 80..460, y 105..195; the keys span 3 * 50 + 2 * 12 = 174.
    const Case cases[] = {{TextAnchor::UpperLeft, 80, 155},
                          {TextAnchor::MiddleCenter, 80 + (380 - 174) / 2.0f, 130},
                          {TextAnchor::LowerRight, 460 - 174, 105}};
    // For MiddleCenter the first key starts at 80 + 103 = 183, and its bottom is at 105 + (90 -
    // 40) / 2 = 130. For UpperLeft the bottom is the padded top less the key height, 195 - 40 =
    // 155.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        layout->childAlignment = c.align;
        layout->LayoutNow();
        auto corners = Corners();
        ASSERT_EQ(corners.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            // Neighbouring keys start 62 apart: 50 of width plus 12 of spacing.
            EXPECT_NEAR(corners[i].x, c.firstX + i * 62, 1e-3f);
            EXPECT_NEAR(corners[i].y, c.y, 1e-3f);
            EXPECT_NEAR(keys[i]->size().x, 50, 1e-4f);
        }
    }
}

TEST_F(LayoutTest, SkipsInactiveKeysSharesWidthAndRunsEachFrame) {
    keys[1]->gameObject().SetActive(false);
    layout->childControlWidth = true;
    layout->childControlHeight = true;
    world.Frame(0.016f); // laid out in LateUpdate
    auto corners = Corners();
    ASSERT_EQ(corners.size(), 2u);
    // Two active keys share the width less a single gap, 184 each, so the second starts at 80 +
    // 184 + 12 = 276. Counting the inactive key would give a smaller share and a second gap.
    float w = (380 - 12) / 2.0f;
    EXPECT_NEAR(keys[0]->size().x, w, 1e-3f);
    EXPECT_NEAR(keys[2]->size().y, 90, 1e-3f);
    EXPECT_NEAR(corners[1].x, 80 + w + 12, 1e-3f);
    // A key widened in code keeps its width when the row does not control widths.
    layout->childControlWidth = false;
    keys[0]->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 30);
    world.Frame(0.016f);
    EXPECT_NEAR(keys[0]->size().x, 30, 1e-4f);
    EXPECT_NEAR(Corners()[1].x, 80 + 30 + 12, 1e-3f);
}

// A row that stands still is not laid out again, so every change the layout depends on must still
// reach it: each case changes one thing after a first layout and must land where a row laid out
// afresh with that change puts its keys.
TEST_F(LayoutTest, EveryChangeAfterALayoutIsLaidOutAsAFreshRowWouldBe) {
    struct Case {
        std::string name;
        std::function<void(KeyRow&)> change;
    };
    const std::vector<Case> cases = {
        {"a key resized",
         [](KeyRow& t) {
             t.keys[1]->SetSizeDelta({80, 40});
         }},
        {"a key hidden", [](KeyRow& t) { t.keys[0]->gameObject().SetActive(false); }},
        {"a key moved away",
         [](KeyRow& t) {
             t.keys[2]->transform().SetLocalPosition({300, -20, 0});
         }},
        {"a key's pivot",
         [](KeyRow& t) {
             t.keys[1]->SetPivot({0, 0});
         }},
        {"a key's anchors",
         [](KeyRow& t) {
             t.keys[1]->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
         }},
        {"the row resized",
         [](KeyRow& t) {
             t.row->GetComponent<RectTransform>()->SetSizeDelta({300, 100});
         }},
        {"the spacing", [](KeyRow& t) { t.layout->spacing = 3; }},
        {"the alignment", [](KeyRow& t) { t.layout->childAlignment = TextAnchor::LowerRight; }},
        {"the padding", [](KeyRow& t) { t.layout->padding.left = 40; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyRow fresh, laid; // the same row, once changed before its first layout, once after
        c.change(fresh);
        fresh.layout->LayoutNow();
        laid.layout->LayoutNow();
        laid.layout->LayoutNow(); // standing still
        c.change(laid);
        laid.layout->LayoutNow();
        auto want = fresh.Corners(), got = laid.Corners();
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(got[i].x, want[i].x, 1e-3f) << i;
            EXPECT_NEAR(got[i].y, want[i].y, 1e-3f) << i;
        }
    }
}

// Adds up half the absolute cross product of each triangle, so winding does not matter.
// Overlapping triangles count twice and show up as too large an area. An empty list gives 0.
float Area(const std::vector<Vec2>& tri) {
    float a = 0;
    for (size_t i = 0; i + 2 < tri.size(); i += 3) {
        Vec2 u = tri[i + 1] - tri[i], v = tri[i + 2] - tri[i];
        a += std::abs(u.x * v.y - u.y * v.x) * 0.5f;
    }
    return a;
}

// Averages the triangle centres weighted by area, which makes the result independent of how the
// shape is split. With no area it returns (0, 0) instead of dividing by zero, and the "empty" case
// expects exactly that.
Vec2 Centroid(const std::vector<Vec2>& tri) {
    Vec2 sum{0, 0};
    float total = 0;
    for (size_t i = 0; i + 2 < tri.size(); i += 3) {
        Vec2 u = tri[i + 1] - tri[i], v = tri[i + 2] - tri[i];
        float a = std::abs(u.x * v.y - u.y * v.x) * 0.5f;
        sum += (tri[i] + tri[i + 1] + tri[i + 2]) / 3.0f * a;
        total += a;
    }
    return total > 0 ? sum / total : sum;
}

TEST(ImageFillTest, FilledShapes) {
    World world;
    auto* img = world.CreateObject("Bar")->AddComponent<Image>();
    EXPECT_NEAR(Area(img->FillTriangles()), 1, 1e-5f); // simple: the whole quad whatever the fill
    img->type = Image::Type::Filled;
    struct Case {
        const char* what;
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount, area;
        // A negative x means that the centroid is not checked for this case.
        Vec2 centroid;
    };
    using M = Image::FillMethod;
    // A 0.3 fill from the left is the strip x 0..0.3 with its centre at 0.15; from the right it is
    // x 0.7..1 with its centre at 0.85. An amount of 1.7 counts as 1. Half of a corner is the
    // triangle (0, 0), (0, 1), (1, 1), whose centroid is (1/3, 2/3). The radial cases stop at
    // multiples of 45 degrees, where a square's share of area equals the share of the angle; at
    // other angles the expected area would differ from the amount.
    const Case cases[] = {
        {"left to right", M::Horizontal, 0, true, 0.3f, 0.3f, {0.15f, 0.5f}},
        {"right to left", M::Horizontal, 1, true, 0.3f, 0.3f, {0.85f, 0.5f}},
        {"from the top", M::Vertical, 1, true, 0.5f, 0.5f, {0.5f, 0.75f}},
        {"over full", M::Vertical, 0, true, 1.7f, 1, {0.5f, 0.5f}},
        {"empty", M::Radial360, 0, true, 0, 0, {0, 0}},
        // From the bottom, clockwise on a y-up screen runs through the left side first.
        {"quarter dial", M::Radial360, 0, true, 0.25f, 0.25f, {0.25f, 0.25f}},
        {"quarter dial backwards", M::Radial360, 0, false, 0.25f, 0.25f, {0.75f, 0.25f}},
        {"half dial from the top", M::Radial360, 2, true, 0.5f, 0.5f, {0.75f, 0.5f}},
        {"five eighths", M::Radial360, 0, true, 0.625f, 0.625f, {-1, -1}},
        {"full dial", M::Radial360, 0, true, 1, 1, {0.5f, 0.5f}},
        {"half of a half disc", M::Radial180, 0, true, 0.5f, 0.5f, {0.25f, 0.5f}},
        {"half of a corner", M::Radial90, 0, true, 0.5f, 0.5f, {1 / 3.0f, 2 / 3.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillClockwise = c.clockwise;
        img->fillAmount = c.amount;
        auto tri = img->FillTriangles();
        // Area and Centroid ignore an incomplete triangle at the end, so the count is checked
        // separately.
        EXPECT_EQ(tri.size() % 3, 0u);
        EXPECT_NEAR(Area(tri), c.area, 1e-4f);
        if (c.centroid.x >= 0) {
            EXPECT_LT(glm::distance(Centroid(tri), c.centroid), 1e-3f);
        }
        for (Vec2 p : tri)
            EXPECT_TRUE(p.x >= -1e-5f && p.x <= 1 + 1e-5f && p.y >= -1e-5f && p.y <= 1 + 1e-5f);
    }
}

TEST(ImageFillTest, SpriteByPathAndPreservedAspect) {
    World world;
    Resources::AddSprite("Test/wide", Sprite::Solid("wide", 20, 10, 0xffffffff));
    auto* img = world.CreateObject("Picture")->AddComponent<Image>();
    EXPECT_EQ(img->sprite(), nullptr);
    img->SetSprite("Test/wide");
    ASSERT_TRUE(img->sprite());
    EXPECT_EQ(img->sprite()->width(), 20);
    EXPECT_EQ(img->DrawRect({0, 0, 100, 100}), (Rect{0, 0, 100, 100}));
    img->preserveAspect = true;
    // The sprite is 2:1. In a 100 x 100 box the width limits it to 100 x 50, centred with 25
    // below; in a 100 x 20 box the height limits it to 40 x 20, with 30 on the left.
    EXPECT_EQ(img->DrawRect({0, 0, 100, 100}), (Rect{0, 25, 100, 50}));
    EXPECT_EQ(img->DrawRect({0, 0, 100, 20}), (Rect{30, 0, 40, 20}));
    // The typed null pointer selects the overload that takes a sprite rather than a path. It must
    // clear the remembered path as well as the picture.
    img->SetSprite(std::shared_ptr<Sprite>());
    EXPECT_EQ(img->spritePath(), "");
    EXPECT_EQ(img->sprite(), nullptr);
}

// A backdrop on screens of every shape: the sprite keeps its aspect and covers the rectangle, the
// overflow cut evenly off both ends; the rectangle is drawn whole, preserveAspect or not.
TEST(ImageFillTest, ACroppedSpriteCoversItsRectangleWithItsOwnAspect) {
    World world;
    Resources::AddSprite("Test/upright", Sprite::Solid("upright", 9, 16, 0xffffffff));
    auto* img = world.CreateObject("Backdrop")->AddComponent<Image>();
    img->SetSprite("Test/upright");
    EXPECT_EQ(img->SpriteRect({0, 0, 960, 540}), (Rect{0, 0, 1, 1})) << "not cropping: all of it";
    img->cropToFill = true;
    img->preserveAspect = true;
    struct Case {
        Rect r;
        Rect shown;
    };
    const Case cases[] = {
        {{0, 0, 540, 960}, {0, 0, 1, 1}},                   // the sprite's own shape
        {{0, 0, 576, 960}, {0, 0.03125f, 1, 0.9375f}},      // 480 x 800: a little wider, top and foot cut
        {{0, 0, 540, 1200}, {0.1f, 0, 0.8f, 1}},            // a taller phone: the sides cut
        {{10, 20, 960, 540}, {0, 0.341797f, 1, 0.316406f}}, // landscape: a band across the middle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r.width << " x " << c.r.height);
        const Rect shown = img->SpriteRect(c.r);
        EXPECT_NEAR(shown.x, c.shown.x, 1e-5f);
        EXPECT_NEAR(shown.y, c.shown.y, 1e-5f);
        EXPECT_NEAR(shown.width, c.shown.width, 1e-5f);
        EXPECT_NEAR(shown.height, c.shown.height, 1e-5f);
        EXPECT_NEAR(shown.width / shown.height * 9 / 16, c.r.width / c.r.height, 1e-4f) << "the aspect kept";
        EXPECT_EQ(img->DrawRect(c.r), c.r);
    }
}

} // namespace
