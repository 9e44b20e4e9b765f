/*
 * Checks painting from the brush stroke to the measured share of changed texels. A stroke from the
 * sphere brush, made directly or through the nozzle, alters the textures of canvases within reach;
 * each canvas's counter reports its changed texels, and a static call combines the counters into
 * one ratio. The tests create their canvases first and run a frame, then paint and read the
 * counters or single pixels.
 */
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/World.h"
#include "engine/painting/ChangeCounter.h"
#include "engine/painting/PaintFromNozzle.h"
#include "engine/painting/PaintSphere.h"
#include "engine/painting/PaintableTexture.h"

#include <gtest/gtest.h>

namespace {

// Two canvases of 16 x 16 texels (unit quads facing -z), each with a counter, and a brush whose
// replacement picture is solid red.
struct PaintingKitFixture : ::testing::Test {
    engine::World world;
    engine::GameObject* brush = world.CreateObject("Brush");
    engine::PaintSphere* sphere = brush->AddComponent<engine::PaintSphere>();
    std::shared_ptr<engine::Texture> red = std::make_shared<engine::Texture>(8, 8, engine::Color(1, 0, 0, 1));

    engine::GameObject* MakeCanvas(const char* name, engine::Vec3 position) {
        engine::GameObject* o = world.CreateObject(name);
        o->transform().SetPosition(position);
        auto* renderer = o->AddComponent<engine::MeshRenderer>();
        renderer->mesh = "quad";
        // The start colour is far from the brush's red, so a painted texel clearly differs from an
        // untouched one.
        renderer->material.mainTexture =
            std::make_shared<engine::Texture>(16, 16, engine::Color(0.2f, 0.3f, 0.4f, 1));
        o->AddComponent<engine::PaintableTexture>();
        o->AddComponent<engine::ChangeCounter>();
        return o;
    }

    void SetUp() override {
        // A texel is 1/16 = 0.0625 units wide, so a stroke reaches a little over one and a half
        // texels from its centre.
        sphere->radius = 0.1f;
        sphere->blendMode = engine::PaintBlend::ReplaceCustom({1, 1, 1, 0}, red, {1, 1, 1, 1});
    }

    // Strokes every 0.05 units over a unit quad centred on `center`.
    void Sweep(engine::Vec3 center) {
        // Adding 0.05 repeatedly is inexact, so the last step may miss 0.5. The radius is twice
        // the step, so the outermost texels, centred about 0.47 from the middle, are still covered
        // from 0.45.
        for (float y = -0.5f; y <= 0.5f; y += 0.05f)
            for (float x = -0.5f; x <= 0.5f; x += 0.05f)
                sphere->PaintAt(center + engine::Vec3(x, y, 0));
    }
};

TEST_F(PaintingKitFixture, FullSweepReachesOneAndBringsInTheReplacementPicture) {
    engine::GameObject* canvas = MakeCanvas("Canvas", {0, 0, 0});
    // Lets the new components start before anything is painted or counted.
    world.Frame(0.02f);
    auto* counter = canvas->GetComponent<engine::ChangeCounter>();
    EXPECT_FLOAT_EQ(counter->ratio(), 0);

    sphere->PaintAt({0, 0, 0});
    float partial = engine::ChangeCounter::GetRatio();
    EXPECT_GT(partial, 0);
    // A disc of radius 0.1 covers about 0.03 of the unit quad, well below this bound.
    EXPECT_LT(partial, 0.2f);

    Sweep({0, 0, 0});
    EXPECT_FLOAT_EQ(engine::ChangeCounter::GetRatio(), 1);
    // After a full sweep any texel would do, as the replacement picture has one colour throughout.
    engine::Color c = canvas->GetComponent<engine::PaintableTexture>()->texture()->GetPixel(3, 12);
    EXPECT_NEAR(c.r, 1, 1e-3);
    EXPECT_NEAR(c.g, 0, 1e-3);
    EXPECT_NEAR(c.a, 1, 1e-3); // the tint's zero alpha leaves the picture's own alpha
}

TEST_F(PaintingKitFixture, DisabledAndInactiveCountersStayOutOfTheCombinedRatio) {
    engine::GameObject* a = MakeCanvas("A", {0, 0, 0});
    // Five units away, so the sweep over the first canvas cannot reach it.
    engine::GameObject* b = MakeCanvas("B", {5, 0, 0});
    world.Frame(0.02f);
    Sweep({0, 0, 0});
    // Both canvases have 16 * 16 = 256 texels, so one fully painted gives 256 / 512.
    EXPECT_FLOAT_EQ(engine::ChangeCounter::GetRatio(), 0.5f); // a painted, b untouched

    b->GetComponent<engine::ChangeCounter>()->SetEnabled(false);
    EXPECT_FLOAT_EQ(engine::ChangeCounter::GetRatio(), 1);

    a->GetComponent<engine::ChangeCounter>()->SetEnabled(false);
    // With no counter left the ratio is 0, not the result of dividing by zero.
    EXPECT_FLOAT_EQ(engine::ChangeCounter::GetRatio(), 0);

    b->GetComponent<engine::ChangeCounter>()->SetEnabled(true);
    // The counter itself is enabled again, so only its inactive object keeps it out.
    b->SetActive(false);
    EXPECT_FLOAT_EQ(engine::ChangeCounter::GetRatio(), 0);
}

TEST_F(PaintingKitFixture, StrokesPaintOnlyActiveCanvasesWithinTheRadius) {
    engine::GameObject* near = MakeCanvas("Near", {0, 0, 0});
    // Only 0.01 behind the other canvas and so within the radius of 0.1; being inactive is all
    // that keeps the paint off it.
    engine::GameObject* hidden = MakeCanvas("Hidden", {0, 0, 0.01f});
    world.Frame(0.02f);
    hidden->SetActive(false);
    sphere->PaintAt({0, 0, -0.5f}); // half a unit in front: out of reach
    EXPECT_EQ(near->GetComponent<engine::ChangeCounter>()->changedCount(), 0);
    // The first argument marks the hit as a preview. The position is one that does paint two lines
    // further down.
    sphere->HandleHitPoint(true, 0, 1, 0, {0, 0, 0}, {1, 0, 0, 0}); // a preview draws nothing
    EXPECT_EQ(near->GetComponent<engine::ChangeCounter>()->changedCount(), 0);
    sphere->PaintAt({0, 0, 0});
    EXPECT_GT(near->GetComponent<engine::ChangeCounter>()->changedCount(), 0);
    hidden->SetActive(true);
    // Strokes made while the canvas was inactive are not caught up on when it returns.
    EXPECT_EQ(hidden->GetComponent<engine::ChangeCounter>()->changedCount(), 0);
}

TEST_F(PaintingKitFixture, NozzlePaintsWhereItPointsAndNothingWhenItMisses) {
    engine::GameObject* canvas = MakeCanvas("Canvas", {0, 0, 0});
    engine::GameObject* nozzle = world.CreateObject("Nozzle");
    auto* painter = nozzle->AddComponent<engine::PaintFromNozzle>();
    // The nozzle only aims; the stroke is made by this brush, with its radius and blend mode.
    painter->paintSphere = sphere;
    nozzle->transform().SetPosition({0.3f, 0.2f, -1}); // looking along +z at the canvas
    // The frame itself makes the nozzle paint, with no call to PaintNow.
    world.Frame(0.02f);
    auto* counter = canvas->GetComponent<engine::ChangeCounter>();
    int changed = counter->changedCount();
    EXPECT_GT(changed, 0);
    // On 16 texels, 0.8 * 16 = 12.8 falls in column 12 and 0.7 * 16 = 11.2 in row 11.
    engine::Color c = canvas->GetComponent<engine::PaintableTexture>()->texture()->GetPixel(12, 11);
    EXPECT_NEAR(c.r, 1, 1e-3); // texel at uv (0.8, 0.7), the point (0.3, 0.2) on the quad

    // The quad ends at x = 0.5, so from x = 3 the nozzle points past it. Both the direct call and
    // the frame must then leave the count as it was.
    nozzle->transform().SetPosition({3, 0, -1});
    EXPECT_FALSE(painter->PaintNow());
    world.Frame(0.02f);
    EXPECT_EQ(counter->changedCount(), changed);
}

} // namespace
