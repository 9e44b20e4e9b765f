/*
 * These tests check how a RectTransform turns anchors, pivot, size and position into a rectangle
 * in screen pixels, with y pointing up. A fixture places a panel in the middle of a 540 x 960
 * canvas, and each test changes something on it or its children and compares ScreenRect with
 * numbers worked out by hand. Writes through the plain Transform and through the anchored position
 * must stay in step, whichever came last. The final test checks that walking the canvas yields the
 * same rectangles as asking each object.
 */
#include "engine/SceneIO.h"
#include "engine/widgets/CanvasWalk.h"
#include "tests/engine/WidgetFixture.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace widget_fixture;

namespace {

// Compares the bottom-left corner and the size field by field to a thousandth of a pixel, because
// the layout is float arithmetic.
void ExpectRect(Rect got, Rect want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.width, want.width, 1e-3f);
    EXPECT_NEAR(got.height, want.height, 1e-3f);
}

struct RectTransformTest : ::testing::Test {
    World world;
    GameObject* canvas = MakeCanvas(world, "Canvas");
    // A 400 x 200 panel centred on the 540 x 960 screen: it spans x 70..470, y 380..580.
    GameObject* panel = MakeRect(world, canvas, "Panel", {0.5f, 0.5f}, {0, 0}, {400, 200});
};

TEST_F(RectTransformTest, ScreenRectFromAnchorsPivotAndSize) {
    ExpectRect(canvas->GetComponent<RectTransform>()->ScreenRect(), {0, 0, 540, 960});
    ExpectRect(panel->GetComponent<RectTransform>()->ScreenRect(), {70, 380, 400, 200});
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pos, sizeDelta, pivot;
        Rect want;
    };
    // Size is the anchors' share of the parent plus sizeDelta, and the pivot lands at the anchor
    // point plus pos. For "centre" the pivot is at (270 + 10, 480 + 20) = (280, 500), and half of
    // 100 x 50 back from there gives 230, 475. For the inset the anchors span 400 x 200, and -20
    // each way leaves 380 x 180.
    const Case cases[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {0.5f, 0.5f}, {230, 475, 100, 50}},
        {"stretched with an inset", {0, 0}, {1, 1}, {0, 0}, {-20, -20}, {0.5f, 0.5f}, {80, 390, 380, 180}},
        {"top-right corner", {1, 1}, {1, 1}, {-5, -5}, {60, 30}, {1, 1}, {405, 545, 60, 30}},
        {"bottom-left pivot", {0, 0}, {0, 0}, {10, 10}, {50, 50}, {0, 0}, {80, 390, 50, 50}},
        {"stretched across, pinned to the top",
         {0, 1},
         {1, 1},
         {0, 0},
         {0, 40},
         {0.5f, 1},
         {70, 540, 400, 40}},
        {"left half", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {70, 380, 200, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* o = world.CreateObject(c.what, panel);
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.pos);
        ExpectRect(rt->ScreenRect(), c.want);
        // The transform's position is the pivot's place on the screen, not the rectangle's corner:
        // (280, 500) for "centre", (465, 575) for the top-right corner.
        EXPECT_LT(glm::distance(rt->position(), c.want.PointAt(c.pivot)), 1e-3f);
    }
}

TEST_F(RectTransformTest, FollowsTheParentAndTheScreen) {
    GameObject* bar = world.CreateObject("Bar", panel);
    auto* rt = bar->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {1, 0});
    rt->SetPivot({0.5f, 0});
    rt->SetSizeDelta({0, 30});
    ExpectRect(rt->ScreenRect(), {70, 380, 400, 30});
    // The smaller panel stays centred on (270, 480), so its corner moves to (120, 430). The bar
    // takes the new width through its anchors with no call of its own.
    panel->GetComponent<RectTransform>()->SetSizeDelta({300, 100});
    ExpectRect(rt->ScreenRect(), {120, 430, 300, 30});
    // The anchors still span the panel's 300, so a width of 100 is reached with a sizeDelta of
    // -200, not 100.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_NEAR(rt->size().x, 100, 1e-4f);
    Camera::SetScreenSize({1080, 1920}); // a window twice the size keeps the panel centred, twice as big
    ExpectRect(panel->GetComponent<RectTransform>()->ScreenRect(), {240, 860, 600, 200});
    // The screen size is static and outlasts this world; the other tests count on 540 x 960.
    Camera::SetScreenSize({540, 960});
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheRectangle) {
    GameObject* tag = MakeRect(world, canvas, "Tag", {0, 0}, {0, 0}, {80, 40});
    auto* rt = tag->GetComponent<RectTransform>();
    // A floating panel puts itself at screen pixels through its Transform.
    tag->transform().SetPosition({200, 300, 0});
    // The tag is anchored to the canvas's bottom-left corner at scale 1, so here its anchored
    // position equals its screen pixels. The pivot is central, which puts the corner 40 left and
    // 20 below.
    EXPECT_LT(glm::distance(rt->anchoredPosition(), Vec2(200, 300)), 1e-3f);
    ExpectRect(rt->ScreenRect(), {160, 280, 80, 40});
    // A slide in local space by its own height.
    tag->transform().SetLocalPosition(tag->transform().localPosition() + Vec3(0, 40, 0));
    ExpectRect(rt->ScreenRect(), {160, 320, 80, 40});
    // And the anchored position written afterwards wins again.
    rt->SetAnchoredPosition({100, 100});
    EXPECT_LT(glm::distance(Vec2(tag->transform().position()), Vec2(100, 100)), 1e-3f);
}

// A floating panel placed in its first frame, under parents that only a scene file laid out: nothing
// has queried or drawn them yet (every frame of a headless run), and it must still land where it is put.
TEST_F(RectTransformTest, APanelMovedBeforeAnythingIsDrawnLandsWhereItIsPut) {
    auto loaded = SceneIO::LoadSceneJson(world, nlohmann::json::parse(R"({"objects": [
      {"name": "UI", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "Panels", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
         "children": [{"name": "Tag", "components": [{"type": "RectTransform", "sizeDelta": [80, 40]}]}]}]}
    ]})"),
                                         "panels");
    ASSERT_TRUE(loaded) << loaded.error;
    GameObject* tag = world.Find("UI/Panels/Tag");
    // Nothing may ask for a rectangle between the load and this line, or the parents would already
    // be laid out and the case would no longer be tested.
    tag->transform().SetPosition({200, 300, 0});
    ExpectRect(tag->GetComponent<RectTransform>()->ScreenRect(), {160, 280, 80, 40});
}

TEST_F(RectTransformTest, ScaleShrinksAboutThePivotAndZeroHitsNothing) {
    auto* prt = panel->GetComponent<RectTransform>();
    GameObject* child =
        MakeRect(world, panel, "Child", {1, 1}, {0, 0}, {100, 100}, {1, 1}); // top-right corner
    auto* crt = child->GetComponent<RectTransform>();
    ExpectRect(crt->ScreenRect(), {370, 480, 100, 100});
    panel->transform().SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(prt->ScreenRect(), {170, 430, 200, 100});
    // The child's pivot is the panel's top-right corner, which moves from (470, 580) to (370, 530)
    // as the panel halves about its centre. Its 50 x 50 then reaches down and left to (320, 480).
    ExpectRect(crt->ScreenRect(), {320, 480, 50, 50});
    EXPECT_TRUE(crt->ContainsScreenPoint({340, 500}));
    // This point lay inside the child before the scaling, so a hit test using the old size would
    // still accept it.
    EXPECT_FALSE(crt->ContainsScreenPoint({400, 500}));
    panel->transform().SetLocalScale({0, 0, 1});
    // The point is the exact centre onto which the panel collapses. A zero scale has no inverse to
    // map it back with, so the answer must be a plain miss.
    EXPECT_FALSE(prt->ContainsScreenPoint({270, 480}));
}

} // namespace

namespace {

TEST_F(RectTransformTest, CanvasWalkDrawsParentsFirstWithTheSameRectangles) {
    GameObject* child = MakeRect(world, panel, "Child", {1, 1}, {0, 0}, {100, 100}, {1, 1});
    GameObject* hidden = MakeRect(world, panel, "Hidden", {0, 0}, {0, 0}, {10, 10});
    hidden->SetActive(false);
    MakeRect(world, canvas, "Last", {0, 0}, {5, 5}, {10, 10});
    // Uneven scale and a tilt make the comparison in the walk demanding: a walk that only added
    // offsets or multiplied sizes would disagree with ScreenRect.
    panel->transform().SetLocalScale({0.5f, 2, 1});
    panel->transform().SetLocalEulerAngles({0, 0, 30});
    std::vector<std::string> order;
    CanvasWalk::Walk(*canvas->GetComponent<Canvas>(), [&](const CanvasElement& e) {
        order.push_back(e.object->name() + ":" + std::to_string(e.depth));
        ExpectRect(e.ScreenBounds(), e.rectTransform->ScreenRect());
        return true;
    });
    // Siblings come in creation order and a whole branch is finished before the next one, so Child
    // precedes Last. The inactive Hidden does not appear at all.
    EXPECT_EQ(order, (std::vector<std::string>{"Canvas:0", "Panel:1", "Child:2", "Last:1"}));
    EXPECT_TRUE(child->GetComponent<RectTransform>()->ContainsScreenPoint(
        child->GetComponent<RectTransform>()->ScreenRect().center()));
}

} // namespace
