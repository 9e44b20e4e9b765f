// The 3D renderer against a real (offscreen) GL context: the key light's shadow lands on the ground
// under what casts it, also when the still casters' shadows are kept from frame to frame; the batched
// path (merged still meshes, instanced moving ones, culling) draws the picture the simple one-by-one
// path draws, with far fewer draw calls; a lamp lights what it reaches on either path; the ground is
// shaded only where nothing stands on it, and floors drawn a sample a pixel keep the moving shadows.
#include "engine/render/Renderer.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/RenderSettings.h"
#include "engine/Texture.h"
#include "engine/World.h"
#include "engine/render/Frustum.h"
#include "engine/render/Gl.h"
#include "engine/render/Window.h"

#include <gtest/gtest.h>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kSize = 160;

// Pixels of two RGBA pictures of one size whose worst channel differs by more than a tenth.
int VisiblyDiffering(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int differing = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        int worst = 0;
        for (size_t c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(a[i + c] - b[i + c]));
        if (worst > 24) ++differing;
    }
    return differing;
}

struct RendererTest : ::testing::Test {
    void SetUp() override {
        if (!render::Window::DisplayAvailable()) GTEST_SKIP() << "no display; set SDL_VIDEODRIVER=offscreen";
        render::WindowOptions o;
        o.width = o.height = kSize;
        o.hidden = true;
        o.vsync = false;
        if (!window.Open(o)) GTEST_SKIP() << window.error();
        renderer = std::make_unique<render::Renderer>();
        std::string error;
        ASSERT_TRUE(renderer->Init(error)) << error;
        Camera::SetScreenSize({kSize, kSize});
        RenderSettings::SetAmbientLight({0.8f, 0.8f, 0.8f, 1});
        GameObject* cam = world.CreateObject("Camera");
        cam->transform().SetPosition({0, 10, -10});
        cam->transform().SetEulerAngles({45, 0, 0});
        camera = cam->AddComponent<Camera>();
        camera->backgroundColor = {0.2f, 0.3f, 0.4f, 1};
        GameObject* sun = world.CreateObject("KeyLight");
        sun->transform().SetEulerAngles({90, 0, 0}); // straight down: a shadow lands right below
        key = sun->AddComponent<Light>();
        key->type = Light::Type::Directional;
        key->intensity = 0.5f;
        key->shadows = true;
        Add("Floor", "box", {0, -0.1f, 0}, {20, 0.2f, 20}, {0.8f, 0.75f, 0.7f, 1});
    }
    void TearDown() override {
        world.DestroyAllNow();
        renderer.reset();
    }

    MeshRenderer* Add(const char* name, const char* mesh, Vec3 at, Vec3 scale, Color colour) {
        GameObject* o = world.CreateObject(name);
        o->transform().SetPosition(at);
        o->transform().SetLocalScale(scale);
        auto* mr = o->AddComponent<MeshRenderer>();
        mr->mesh = mesh;
        mr->material.color = colour;
        return mr;
    }

    std::vector<uint8_t> Draw(bool batching, bool shadows) {
        render::RendererOptions o;
        o.batching = batching;
        o.shadows = shadows;
        renderer->SetOptions(o);
        renderer->Render(world, kSize, kSize);
        std::vector<uint8_t> pixels(kSize * kSize * 4);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // Brightness (0 to 765) of the pixel where a world point shows.
    static int Brightness(const std::vector<uint8_t>& pixels, const Camera& camera, Vec3 world) {
        const Vec3 s = camera.WorldToScreenPoint(world);
        const size_t i = (static_cast<size_t>(s.y) * kSize + static_cast<size_t>(s.x)) * 4;
        return pixels[i] + pixels[i + 1] + pixels[i + 2];
    }

    render::Window window;
    std::unique_ptr<render::Renderer> renderer;
    World world;
    Camera* camera = nullptr;
    Light* key = nullptr;
};

TEST_F(RendererTest, KeyLightShadowDarkensTheGroundUnderACaster) {
    MeshRenderer* caster = Add("Caster", "box", {0, 2, 0}, {1.5f, 0.5f, 1.5f}, {0.9f, 0.2f, 0.2f, 1});
    world.Frame(0.02f);
    const Vec3 under{0, 0, 0}, beside{3, 0, 0};
    for (bool batching : {false, true}) {
        SCOPED_TRACE(batching ? "batched" : "simple");
        caster->castShadows = true;
        const auto shadowed = Draw(batching, true);
        caster->castShadows = false;
        const auto open = Draw(batching, true);
        EXPECT_LT(Brightness(shadowed, *camera, under), Brightness(open, *camera, under) - 60)
            << "the ground right under the caster is in its shadow";
        EXPECT_NEAR(Brightness(shadowed, *camera, beside), Brightness(open, *camera, beside), 6)
            << "and the ground beside it is not";
        EXPECT_EQ(Brightness(Draw(batching, false), *camera, under), Brightness(open, *camera, under))
            << "without the shadow map the ground under it is lit";
    }
}

// The batched path presses what moves flat onto the floor instead of drawing it into the shadow map:
// overlapping parts must darken the floor once, and a moving shadow inside a still one adds nothing.
TEST_F(RendererTest, MovingShadowsDarkenTheFloorOnceWhereverTheyOverlap) {
    MeshRenderer* still = Add("Still", "box", {4, 2, 0}, {1.5f, 0.5f, 1.5f}, {0.9f, 0.2f, 0.2f, 1});
    struct Mover {
        Vec3 at;
        MeshRenderer* renderer = nullptr;
    };
    // Two parts over one point, one by itself, one under the still caster.
    Mover movers[] = {{{0, 2, 0}}, {{0.2f, 2.6f, 0.1f}}, {{-4, 2, 0}}, {{4, 1, 0}}};
    for (Mover& m : movers)
        m.renderer = Add("Mover", "box", m.at, {1.2f, 0.4f, 1.2f}, {0.2f, 0.6f, 0.9f, 1});
    world.Frame(0.02f);
    auto draw = [&](int frames) {
        std::vector<uint8_t> picture;
        for (int f = 0; f < frames; ++f) {
            // A hair's move every frame: they never settle into a merged batch.
            for (Mover& m : movers)
                m.renderer->transform().SetPosition(m.at + Vec3(0.001f * static_cast<float>(f % 2), 0, 0));
            picture = Draw(true, true);
        }
        return picture;
    };
    const auto moving = draw(60); // the still caster has joined its batch by now
    EXPECT_GT(renderer->stats().staticBatches, 0);
    for (Mover& m : movers)
        m.renderer->castShadows = false;
    const auto open = draw(2);
    movers[2].renderer->castShadows = true;
    const auto single = draw(2);
    for (Mover& m : movers)
        m.renderer->castShadows = true;
    still->castShadows = false;
    const auto withoutStill = draw(40);

    const Vec3 overlap{0.1f, 0, 0.05f}, alone{-4, 0, 0}, underStill{4, 0, 0};
    const int shade = Brightness(single, *camera, alone);
    EXPECT_LT(shade, Brightness(open, *camera, alone) - 60) << "a moving caster shadows the floor under it";
    EXPECT_NEAR(Brightness(moving, *camera, alone), shade, 6);
    EXPECT_NEAR(Brightness(moving, *camera, overlap), shade, 6) << "two parts over one point darken it once";
    EXPECT_NEAR(Brightness(open, *camera, underStill), shade, 6) << "the still caster's shadow, as deep";
    EXPECT_NEAR(Brightness(moving, *camera, underStill), shade, 6) << "and nothing added inside it";
    EXPECT_NEAR(Brightness(withoutStill, *camera, underStill), shade, 6) << "the mover's own shadow there";
}

// A moving sphere or capsule throws the shadow of its own round outline, pressed along a slanting
// light: as wide as the part across the light, stretched along it, whatever the part's scale and tilt.
TEST_F(RendererTest, ARoundMoverShadowsTheFloorWithItsOwnOutline) {
    key->transform().SetEulerAngles({50, 180, 0}); // slanting, along the floor's z towards the camera
    const Vec3 toLight = -key->transform().forward();
    ASSERT_LT(std::abs(toLight.x), 1e-3f);
    const Vec3 along = glm::normalize(Vec3(0, std::max(toLight.y, 0.2f), toLight.z));
    const Vec3 x{1, 0, 0}, z{0, 0, 1};
    struct Case {
        const char* mesh;
        Vec3 scale, euler;
        Vec3 direction; // on the floor, from the shadow of the part's middle
        float reach;    // how far the shadow reaches that way
    };
    const float r = 1.0f;
    const Case cases[] = {
        {"sphere", {2, 2, 2}, {0, 0, 0}, x, r},
        {"sphere", {2, 2, 2}, {0, 0, 0}, z, r / along.y},
        {"capsule", {2, 1.5f, 3}, {0, 0, 0}, x, r},
        {"capsule", {2, 1.5f, 3}, {0, 90, 0}, x, 1.5f * r},  // turned about its axis: the deeper side across
        {"capsule", {2, 1.5f, 2}, {0, 0, 90}, x, 0.75f + r}, // lying along x: its ends' middles at 0.75
        {"capsule", {2, 1.5f, 2}, {0, 0, 90}, z, r / along.y},
    };
    const Vec3 at{0, 2, 0};
    const Vec3 middle = at - along * ((at.y - 0.01f) / along.y);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mesh) + " turned " + std::to_string(c.euler.y) + "/" +
                     std::to_string(c.euler.z) + " across " + (c.direction == x ? "x" : "z"));
        MeshRenderer* part = Add("Part", c.mesh, at, c.scale, {0.2f, 0.6f, 0.9f, 1});
        part->transform().SetEulerAngles(c.euler);
        world.Frame(0.02f);
        std::vector<uint8_t> picture;
        for (int f = 0; f < 3; ++f) { // a hair's move every frame: it never joins a merged batch
            part->transform().SetPosition(at + Vec3(0.0005f * static_cast<float>(f % 2), 0, 0));
            picture = Draw(true, true);
        }
        part->castShadows = false;
        const auto open = Draw(true, true);
        for (float side : {-1.0f, 1.0f}) {
            const Vec3 inside = middle + c.direction * (side * 0.85f * c.reach);
            const Vec3 outside = middle + c.direction * (side * 1.15f * c.reach);
            EXPECT_LT(Brightness(picture, *camera, inside), Brightness(open, *camera, inside) - 60)
                << "inside the outline at side " << side;
            EXPECT_NEAR(Brightness(picture, *camera, outside), Brightness(open, *camera, outside), 6)
                << "beyond the outline at side " << side;
        }
        EXPECT_LT(Brightness(picture, *camera, middle), Brightness(open, *camera, middle) - 60);
        world.Destroy(&part->gameObject());
        world.Frame(0.02f);
    }
}

// A figure that walks or is animated pauses only for a while: however long it stands, it is drawn
// with what moves, so neither its pause nor its walking on builds a merged patch again.
TEST_F(RendererTest, AnAnimatedFigureStaysOutOfThePatchesWhileItPauses) {
    Add("Crate", "box", {3, 0.5f, 0}, {1, 1, 1}, {0.8f, 0.3f, 0.2f, 1});
    GameObject* figure = world.CreateObject("Figure");
    figure->AddComponent<Animator>();
    figure->transform().SetPosition({-2, 0, 0});
    GameObject* body = world.CreateObject("Body", figure);
    body->transform().SetLocalPosition({0, 1, 0});
    auto* mr = body->AddComponent<MeshRenderer>();
    mr->mesh = "capsule";
    mr->material.color = {0.2f, 0.6f, 0.9f, 1};
    world.Frame(0.02f);
    for (int i = 0; i < 80; ++i) // long enough for anything still to join its patch
        Draw(true, true);
    EXPECT_EQ(renderer->stats().mergedRenderers, 2) << "the floor and the crate, not the figure";
    const auto paused = Draw(true, true);
    figure->transform().SetPosition({-1, 0, 0});
    const auto walking = Draw(true, true);
    EXPECT_EQ(renderer->stats().batchBuilds, 0) << "walking on leaves every patch as it is";
    EXPECT_GT(VisiblyDiffering(paused, walking), 0) << "and the figure shows where it went";
}

TEST_F(RendererTest, BatchedPathDrawsTheSimplePicturesWithFewerDrawCalls) {
    // A room of still furniture in four colours, a textured wall laid in world space, a see-through
    // pane, and figures that move every frame (all alike: one instanced draw).
    for (int i = 0; i < 64; ++i)
        Add("Bench", i % 3 ? "box" : "cylinder", {(i % 8 - 3.5f) * 1.6f, 0.4f, (i / 8 - 3.5f) * 1.6f},
            {0.6f, 0.8f, 0.6f}, {0.3f + 0.2f * (i % 4), 0.5f, 0.6f, 1});
    MeshRenderer* wall = Add("Wall", "box", {0, 1.5f, 7}, {14, 3, 0.2f}, {0.9f, 0.85f, 0.8f, 1});
    wall->material.texture = "UI/white";
    wall->material.worldUv = 2;
    Add("Pane", "box", {2, 1, -2}, {2, 2, 0.1f}, {0.3f, 0.6f, 0.9f, 0.5f});
    std::vector<MeshRenderer*> figures;
    for (int i = 0; i < 24; ++i)
        figures.push_back(Add("Figure", "capsule", {0, 1, 0}, {0.4f, 0.5f, 0.4f}, {0.9f, 0.6f, 0.3f, 1}));
    auto place = [&](int frame) {
        for (size_t i = 0; i < figures.size(); ++i)
            figures[i]->transform().SetPosition(
                {std::sin(static_cast<float>(i) + 0.1f * static_cast<float>(frame)) * 5, 1,
                 std::cos(static_cast<float>(i) * 1.7f) * 5});
    };
    world.Frame(0.02f);
    // The still renderers join their batches after a while; the figures never stop.
    for (int frame = 0; frame < 60; ++frame) {
        place(frame);
        Draw(true, true);
    }
    place(60);
    const auto batched = Draw(true, true);
    const int batchedCalls = renderer->stats().drawCalls();
    EXPECT_GT(renderer->stats().staticBatches, 0);
    const auto simple = Draw(false, true);
    const int simpleCalls = renderer->stats().drawCalls();

    int differing = 0;
    double total = 0;
    for (size_t i = 0; i < simple.size(); i += 4) {
        int worst = 0;
        for (size_t c = 0; c < 3; ++c) {
            const int d = std::abs(simple[i + c] - batched[i + c]);
            worst = std::max(worst, d);
            total += d;
        }
        if (worst > 24) ++differing;
    }
    // Merged meshes are transformed on the processor, single ones on the GPU: edges may land a
    // sample apart, nothing more.
    EXPECT_LT(differing, kSize * kSize / 200) << "pixels that differ visibly";
    EXPECT_LT(total / (kSize * kSize * 3), 0.5) << "mean difference per channel";
    EXPECT_LT(batchedCalls * 5, simpleCalls) << batchedCalls << " against " << simpleCalls;
}

TEST_F(RendererTest, KeptStillShadowsFollowWhatChanges) {
    MeshRenderer* pillar = Add("Pillar", "box", {-2, 1.5f, 0}, {1, 3, 1}, {0.6f, 0.6f, 0.6f, 1});
    world.Frame(0.02f);
    const Vec3 first{-2, 0, 0}, second{2.5f, 0, 0}, open{0, 0, -3};
    for (int i = 0; i < 40; ++i) // the pillar joins a still patch
        Draw(true, true);
    const int lit = Brightness(Draw(true, true), *camera, open);
    struct Case {
        const char* what;
        std::function<void()> change;
        bool redrawn;        // the still casters' map is drawn again
        Vec3 shadowed, free; // where the pillar's shadow is (none: the open floor) and is not
    };
    const Case cases[] = {
        {"nothing changes", [] {}, false, first, second},
        {"the camera glides a little",
         [&] {
             camera->transform().SetPosition({0.2f, 10, -10});
         },
         false, first, second},
        {"the pillar moves",
         [&] {
             pillar->transform().SetPosition({2.5f, 1.5f, 0});
         },
         true, second, first},
        // Since it moved it is drawn with what moves: the still map is left as it is.
        {"the pillar is switched off", [&] { pillar->gameObject().SetActive(false); }, false, open, second},
        // Back, it is drawn with what moves until it has stood still long enough to join a patch.
        {"the pillar is back", [&] { pillar->gameObject().SetActive(true); }, false, second, first},
        {"the camera goes far and comes back",
         [&] {
             camera->transform().SetPosition({0, 10, -60});
             Draw(true, true);
             camera->transform().SetPosition({0.2f, 10, -10});
         },
         true, second, first},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        world.Frame(0.02f);
        int redraws = 0;
        std::vector<uint8_t> pixels;
        for (int i = 0; i < 3; ++i) {
            pixels = Draw(true, true);
            redraws += renderer->stats().stillShadowDraws;
        }
        EXPECT_EQ(redraws > 0, c.redrawn);
        if (c.shadowed != open) {
            EXPECT_LT(Brightness(pixels, *camera, c.shadowed), lit - 60) << "in the pillar's shadow";
        }
        EXPECT_NEAR(Brightness(pixels, *camera, c.free), lit, 12) << "out of it";
    }
}

// Cash stacks and litter come and go on a settled museum's floor: each one joining a patch drew the
// still casters' map again, a slow frame every time. Small things on the floor cast the pressed-flat
// shadow instead; anything larger, or raised off the floor, still goes into the map.
TEST_F(RendererTest, SmallThingsThatComeAndGoOnTheFloorLeaveTheStillShadowsAlone) {
    key->transform().SetEulerAngles({45, 90, 0}); // slanted: a shadow lands beside its caster
    Add("Pillar", "box", {-3, 1.5f, 3}, {1, 3, 1}, {0.6f, 0.6f, 0.6f, 1});
    world.Frame(0.02f);
    for (int i = 0; i < 40; ++i) // the pillar and the floor join their patch
        Draw(true, true);
    const Vec3 light = key->transform().forward();
    const Vec3 along = glm::normalize(Vec3(light.x, 0, light.z));
    struct Case {
        const char* what;
        Vec3 size;
        float foot;   // height of its underside
        bool redrawn; // the still casters' map is drawn again as it comes and as it goes
    };
    const Case cases[] = {
        {"a small box on the floor", {0.5f, 0.55f, 0.5f}, 0, false},
        {"a small box held up off the floor", {0.5f, 0.55f, 0.5f}, 0.6f, true},
        {"a box too large", {1.2f, 0.55f, 1.2f}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec3 at{2, c.foot + c.size.y * 0.5f, 2};
        // On the floor, past the box's side that faces away from the light, inside its shadow.
        const Vec3 shade = Vec3(at.x, 0, at.z) + along * (c.size.x * 0.5f + (c.foot + c.size.y) * 0.4f);
        const int lit = Brightness(Draw(true, true), *camera, shade);
        MeshRenderer* thing = Add("Thing", "box", at, c.size, {0.3f, 0.7f, 0.3f, 1});
        world.Frame(0.02f);
        int redraws = 0;
        std::vector<uint8_t> pixels;
        for (int i = 0; i < 40; ++i) { // long enough to join a patch
            pixels = Draw(true, true);
            redraws += renderer->stats().stillShadowDraws;
        }
        EXPECT_LT(Brightness(pixels, *camera, shade), lit - 60) << "the thing's shadow shows";
        thing->gameObject().SetActive(false);
        world.Frame(0.02f);
        for (int i = 0; i < 3; ++i) {
            pixels = Draw(true, true);
            redraws += renderer->stats().stillShadowDraws;
        }
        EXPECT_NEAR(Brightness(pixels, *camera, shade), lit, 12) << "and goes with it";
        EXPECT_EQ(redraws >= 2, c.redrawn) << redraws << " redraws";
        world.Destroy(&thing->gameObject());
        world.Frame(0.02f);
    }
}

TEST_F(RendererTest, ALampLightsWhatItReachesOnEitherPath) {
    MeshRenderer* figure = Add("Figure", "capsule", {3, 1, 0}, {0.6f, 1, 0.6f}, {0.5f, 0.5f, 0.5f, 1});
    world.Frame(0.02f);
    const Vec3 underLamp{0, 0, -1}, farAway{6, 0, 5}, figureSide{2.7f, 1.3f, -0.2f};
    for (int i = 0; i < 40; ++i) { // the floor joins its patch; the figure keeps moving a little
        figure->transform().SetPosition({3, 1, 0.001f * static_cast<float>(i)});
        Draw(true, true);
    }
    GameObject* lampObject = world.CreateObject("Lamp");
    lampObject->transform().SetPosition({1, 2, -1});
    Light* lamp = lampObject->AddComponent<Light>();
    lamp->type = Light::Type::Point;
    lamp->range = 5;
    lamp->intensity = 1;
    for (bool batching : {false, true}) {
        SCOPED_TRACE(batching ? "batched" : "simple");
        lamp->SetEnabled(false);
        world.Frame(0.02f);
        const auto dark = Draw(batching, true);
        lamp->SetEnabled(true);
        world.Frame(0.02f);
        const auto lit = Draw(batching, true);
        EXPECT_GT(Brightness(lit, *camera, underLamp), Brightness(dark, *camera, underLamp) + 40) << "floor";
        EXPECT_GT(Brightness(lit, *camera, figureSide), Brightness(dark, *camera, figureSide) + 40)
            << "figure";
        EXPECT_EQ(Brightness(lit, *camera, farAway), Brightness(dark, *camera, farAway))
            << "out of its range";
    }
}

// A see-through marker on the floor (the plane primitive, a grid of cells) under a lamp: lit at every
// pixel, it shows the lamp's pool as the simple path draws it, from two triangles instead of the grid's.
TEST_F(RendererTest, ASeeThroughPlaneUnderALampLooksTheSameFromTwoTriangles) {
    MeshRenderer* marker = Add("Marker", "plane", {0, 0.02f, 0}, {0.6f, 1, 0.6f}, {0.9f, 0.8f, 0.2f, 1});
    marker->material.alpha = 0.6f;
    GameObject* lampObject = world.CreateObject("Lamp");
    lampObject->transform().SetPosition({1, 1, -1});
    Light* lamp = lampObject->AddComponent<Light>();
    lamp->type = Light::Type::Point;
    lamp->range = 3;
    lamp->intensity = 1;
    world.Frame(0.02f);
    for (int i = 0; i < 40; ++i) // the floor joins its patch
        Draw(true, true);
    const auto batched = Draw(true, false);
    const int64_t batchedTriangles = renderer->stats().triangles;
    const auto simple = Draw(false, false);
    const int64_t simpleTriangles = renderer->stats().triangles;
    EXPECT_EQ(VisiblyDiffering(batched, simple), 0);
    EXPECT_NE(Brightness(batched, *camera, {0.9f, 0.02f, -0.9f}),
              Brightness(batched, *camera, {-2, 0.02f, 2}))
        << "the lamp's pool shows on the marker";
    // The simple path draws the floor's box and the marker's grid; the batched one the floor's faces
    // turned to the camera and the marker's two triangles.
    EXPECT_LT(batchedTriangles + 150, simpleTriangles) << batchedTriangles << " against " << simpleTriangles;
}

// A moving round part a dozen pixels across (a hand) is drawn with fewer segments than a large one,
// and looks as it does on the simple path either way.
TEST_F(RendererTest, ASmallRoundMoverCostsFewerTrianglesAndLooksTheSame) {
    struct Case {
        float size; // metres across: about ten pixels each in this view, the sphere round it 1.7 times that
        int64_t triangles = 0;
    };
    Case cases[] = {{0.8f}, {4}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.size);
        MeshRenderer* ball = Add("Ball", "sphere", {0, 2, 0}, Vec3(c.size), {0.9f, 0.6f, 0.3f, 1});
        world.Frame(0.02f);
        std::vector<uint8_t> batched;
        for (int f = 0; f < 3; ++f) { // a hair's move every frame: it never joins a merged batch
            ball->transform().SetPosition({0.0005f * static_cast<float>(f % 2), 2, 0});
            batched = Draw(true, false);
        }
        c.triangles = renderer->stats().triangles;
        EXPECT_LE(VisiblyDiffering(batched, Draw(false, false)), 6);
        world.Destroy(&ball->gameObject());
        world.Frame(0.02f);
    }
    EXPECT_LT(cases[0].triangles, cases[1].triangles);
}

TEST_F(RendererTest, MergedMeshesShowEveryFaceTurnedToTheCamera) {
    // Still boxes on the axes and one turned, seen from every side: the merged mesh leaves out the
    // faces turned away, and none that the camera can see.
    Add("Crate", "box", {-1.5f, 0.6f, 0}, {1.2f, 1.2f, 1.2f}, {0.8f, 0.3f, 0.2f, 1});
    Add("Shelf", "box", {1.5f, 1.5f, 0.5f}, {1.5f, 0.3f, 2}, {0.2f, 0.5f, 0.8f, 1});
    Add("Turned", "box", {0, 0.5f, 2}, {1, 1, 1}, {0.9f, 0.8f, 0.2f, 1})
        ->transform()
        .SetEulerAngles({0, 30, 0});
    world.Frame(0.02f);
    for (int i = 0; i < 40; ++i)
        Draw(true, true);
    struct View {
        const char* from;
        Vec3 at, angles;
    };
    const View views[] = {
        {"above", {0, 12, 0.01f}, {89, 0, 0}},  {"the front, low", {0, 1, -8}, {5, 0, 0}},
        {"behind", {0, 3, 9}, {15, 180, 0}},    {"the left", {-9, 2, 0}, {10, 90, 0}},
        {"the right", {9, 2, 0}, {10, -90, 0}}, {"under the shelf", {1.5f, 0.4f, -4}, {-12, 0, 0}}};
    for (const View& v : views) {
        SCOPED_TRACE(v.from);
        camera->transform().SetPosition(v.at);
        camera->transform().SetEulerAngles(v.angles);
        world.Frame(0.02f);
        const auto batched = Draw(true, false);
        const auto simple = Draw(false, false);
        for (int i = 0; i < 40; ++i) // batches again after the simple path
            Draw(true, false);
        EXPECT_LT(VisiblyDiffering(simple, batched), kSize * kSize / 400) << "pixels that differ visibly";
    }
}

TEST_F(RendererTest, APatchTheViewCutsHandsOverOnlyThePiecesInView) {
    // A row of still crates merged into one patch, seen whole and then with most of the row beyond
    // the view's edge: the pieces out of view are left out, and the picture is the simple path's.
    for (int i = 0; i < 8; ++i)
        Add("Crate", "box", {0.5f + static_cast<float>(i), 0.5f, 0.5f}, {0.6f, 1, 0.6f},
            {0.3f + 0.08f * static_cast<float>(i), 0.4f, 0.7f, 1});
    world.Frame(0.02f);
    for (int i = 0; i < 40; ++i)
        Draw(true, false);
    struct View {
        const char* what;
        float yaw;
    };
    const View views[] = {{"whole", 0}, {"cut by the right edge", -40}};
    int64_t triangles[2] = {};
    for (size_t v = 0; v < 2; ++v) {
        SCOPED_TRACE(views[v].what);
        camera->transform().SetEulerAngles({45, views[v].yaw, 0});
        const auto batched = Draw(true, false);
        triangles[v] = renderer->stats().triangles;
        EXPECT_EQ(renderer->stats().mergedRenderers, 9) << "the floor and the crates, in their patch";
        const auto simple = Draw(false, false);
        for (int i = 0; i < 40; ++i)
            Draw(true, false);
        EXPECT_LT(VisiblyDiffering(simple, batched), kSize * kSize / 400) << "pixels that differ visibly";
    }
    EXPECT_LT(triangles[1], triangles[0] * 3 / 4) << "the crates out of view are not handed over";
}

TEST_F(RendererTest, GroundMergedWithFurnitureIsShadedOnlyWhereItShows) {
    // A lawn as wide as the grounds and a bench share a patch and a look (no texture) with the floor:
    // one merged mesh. What stands must come first and the ground after it, each lawn's pixel under
    // the floor rejected by its depth rather than shaded and then painted over.
    Add("Lawn", "plane", {0, -0.03f, 0}, {40, 1, 40}, {0.4f, 0.55f, 0.3f, 1});
    Add("Bench", "box", {1, 0.4f, 1}, {1.2f, 0.8f, 0.5f}, {0.5f, 0.3f, 0.2f, 1});
    world.Frame(0.02f);
    render::RendererOptions o;
    o.countSamples = true;
    renderer->SetOptions(o);
    for (int i = 0; i < 40; ++i) // they join their patch
        renderer->Render(world, kSize, kSize);
    ASSERT_EQ(renderer->stats().staticBatches, 1);
    const auto screen = static_cast<int64_t>(kSize * kSize * std::max(window.samples(), 1));
    const int64_t* samples = renderer->stats().samples;
    const int64_t raised = samples[static_cast<int>(render::SamplePass::kRaised)];
    EXPECT_GT(raised, 0) << "the bench";
    EXPECT_LT(raised, screen / 10) << "only the bench, not the lawn or the floor";
    int64_t all = 0;
    for (int p = 0; p < static_cast<int>(render::SamplePass::kCount); ++p)
        all += samples[p];
    // A pass drawn a sample a pixel counts a pixel once on some drivers and once a sample on others.
    EXPECT_LT(all, screen * 11 / 10) << "each sample shaded about once";
}

TEST_F(RendererTest, FloorsOnTheLawnDrawTheSimplePictureWithTheMovingShadows) {
    // The floor on a lower lawn is drawn a sample a pixel: a moving thing's flat shadow still passes
    // the floor's depth from a high and a low view, and the picture is the simple path's.
    Add("Lawn", "plane", {0, -0.03f, 0}, {40, 1, 40}, {0.6f, 0.75f, 0.5f, 1});
    Add("Block", "box", {-2, 1, 1}, {2, 2, 2}, {0.1f, 0.1f, 0.12f, 1})
        ->transform()
        .SetEulerAngles({0, 30, 0});
    MeshRenderer* mover = Add("Mover", "box", {2, 1.5f, 0}, {1.2f, 0.4f, 1.2f}, {0.2f, 0.6f, 0.9f, 1});
    world.Frame(0.02f);
    struct View {
        const char* from;
        Vec3 at, angles;
    };
    const View views[] = {{"high", {0, 10, -10}, {45, 0, 0}}, {"low", {0, 2.5f, -12}, {10, 0, 0}}};
    for (const View& v : views) {
        SCOPED_TRACE(v.from);
        camera->transform().SetPosition(v.at);
        camera->transform().SetEulerAngles(v.angles);
        std::vector<uint8_t> batched, unshadowed;
        for (int i = 0; i < 40; ++i) { // the still ones join their patch; the mover never stops
            mover->transform().SetPosition({2 + 0.001f * static_cast<float>(i % 2), 1.5f, 0});
            batched = Draw(true, true);
        }
        mover->castShadows = false;
        unshadowed = Draw(true, true);
        mover->castShadows = true;
        const auto simple = Draw(false, true);
        const Vec3 shadow{2, 0, 0};
        EXPECT_LT(Brightness(batched, *camera, shadow), Brightness(unshadowed, *camera, shadow) - 60)
            << "the mover's shadow";
        EXPECT_LT(VisiblyDiffering(simple, batched), kSize * kSize / 200) << "pixels that differ visibly";
    }
}

TEST_F(RendererTest, AStillOrMovingThingShowsEveryChangeTheFrameItHappens) {
    // A still box sits in its merged patch and is kept there from frame to frame without being looked
    // at again while nothing about it changes; a moving one is drawn from what its mesh and material
    // were resolved to, without resolving them again while they stay the same. Each change must show
    // in the very next picture either way.
    const Vec3 corner{0.65f, 1, -0.65f}; // on the box, off a sphere in its place
    auto colour = [&](const std::vector<uint8_t>& pixels) {
        const Vec3 s = camera->WorldToScreenPoint(corner);
        const size_t i = (static_cast<size_t>(s.y) * kSize + static_cast<size_t>(s.x)) * 4;
        return glm::ivec3(pixels[i], pixels[i + 1], pixels[i + 2]);
    };
    const auto white = std::make_shared<Texture>(4, 4, Color(1, 1, 1, 1));
    MeshRenderer* box = nullptr;
    struct Case {
        const char* what;
        std::function<void()> prepare; // before it settles
        std::function<void()> change;
    };
    const Case cases[] = {
        {"its colour", [] {},
         [&] {
             box->material.color = {0.2f, 0.3f, 0.9f, 1};
         }},
        {"its glow", [] {},
         [&] {
             box->material.emissive = {0.6f, 0.6f, 0.0f, 1};
         }},
        {"its texture", [] {}, [&] { box->material.texture = "Missing/none"; }},
        {"its mesh", [] {}, [&] { box->mesh = "sphere"; }},
        {"its place", [] {},
         [&] {
             box->transform().SetPosition({3, 0.5f, 0});
         }},
        {"its own mesh's vertices", [&] { box->sharedMesh = Mesh::Box(); },
         [&] {
             for (Vec3& v : box->sharedMesh->vertices)
                 v *= 0.3f;
             ++box->sharedMesh->version;
         }},
        {"its run-time picture's texels",
         [&] {
             white->Fill(Color(1, 1, 1, 1));
             box->material.mainTexture = white;
         },
         [&] { white->Fill(Color(0.1f, 0.9f, 0.1f, 1)); }},
    };
    for (bool moving : {false, true}) {
        SCOPED_TRACE(moving ? "moving" : "still");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            box = Add("Crate", "box", {0, 0.5f, 0}, {1.5f, 1, 1.5f}, {0.8f, 0.3f, 0.2f, 1});
            c.prepare();
            world.Frame(0.02f);
            // A figure that walks moves a little every frame and never joins a patch.
            int step = 0;
            auto draw = [&] {
                if (moving) box->transform().Translate({++step % 2 ? 0.001f : -0.001f, 0, 0});
                return Draw(true, false);
            };
            for (int i = 0; i < 40; ++i) // a still one joins its patch
                draw();
            const glm::ivec3 before = colour(draw());
            ASSERT_EQ(renderer->stats().mergedRenderers, moving ? 1 : 2) << "the floor, and the box if still";
            c.change();
            const glm::ivec3 after = colour(moving ? draw() : Draw(true, false));
            const glm::ivec3 d = glm::abs(after - before);
            EXPECT_GT(d.x + d.y + d.z, 40) << "the picture right after the change shows it";
            world.Destroy(&box->gameObject());
            world.Frame(0.02f);
        }
    }
}

TEST_F(RendererTest, WhatTheSceneGainsOrLosesShowsInTheNextPicture) {
    // The renderer keeps what its walk over the scene found while the scene's structure stays the
    // same; every change of what is there to draw must still show in the very next picture, on both
    // paths, in the middle of a frame (before the destroyed are freed) or after it.
    const Vec3 spot{3, 1, 3};
    GameObject* offParent = world.CreateObject("Off");
    offParent->SetActive(false);
    auto box = [&](GameObject* parent) {
        GameObject* o = world.CreateObject("Box", parent);
        o->transform().SetPosition(spot - Vec3(0, 0.5f, 0));
        auto* mr = o->AddComponent<MeshRenderer>();
        mr->material.color = {0.9f, 0.1f, 0.1f, 1};
        return o;
    };
    struct Case {
        const char* what;
        std::function<GameObject*()> make; // what stands at the spot before
        std::function<void(GameObject*)> change;
    };
    const Case cases[] = {
        {"an object made", [] { return nullptr; }, [&](GameObject*) { box(nullptr); }},
        {"an object destroyed", [&] { return box(nullptr); }, [&](GameObject* o) { world.Destroy(o); }},
        {"and freed", [&] { return box(nullptr); },
         [&](GameObject* o) {
             world.Destroy(o);
             world.Frame(0.02f);
         }},
        {"an object switched off", [&] { return box(nullptr); }, [](GameObject* o) { o->SetActive(false); }},
        {"an object switched on",
         [&] {
             GameObject* o = box(nullptr);
             o->SetActive(false);
             return o;
         },
         [](GameObject* o) { o->SetActive(true); }},
        {"an object moved under a parent that is off", [&] { return box(nullptr); },
         [&](GameObject* o) { o->SetParent(offParent); }},
        {"an object moved out from under it", [&] { return box(offParent); },
         [](GameObject* o) { o->SetParent(nullptr); }},
        {"a renderer added",
         [&] {
             GameObject* o = world.CreateObject("Bare");
             o->transform().SetPosition(spot - Vec3(0, 0.5f, 0));
             return o;
         },
         [](GameObject* o) {
             o->AddComponent<MeshRenderer>()->material.color = {0.1f, 0.1f, 0.9f, 1};
         }},
        {"a renderer destroyed", [&] { return box(nullptr); },
         [&](GameObject* o) { world.Destroy(o->GetComponent<MeshRenderer>()); }},
    };
    for (bool batching : {false, true}) {
        SCOPED_TRACE(batching ? "batched" : "simple");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            GameObject* o = c.make();
            world.Frame(0.02f);
            for (int i = 0; i < 40; ++i) // settled: a still box in its patch
                Draw(batching, false);
            const auto before = Draw(batching, false);
            EXPECT_FALSE(renderer->stats().scanned) << "nothing changed: the walk's findings are kept";
            c.change(o);
            const auto after = Draw(batching, false);
            EXPECT_GT(std::abs(Brightness(after, *camera, spot) - Brightness(before, *camera, spot)), 60)
                << "the picture right after the change shows it";
            for (GameObject* g : std::vector<GameObject*>(world.roots()))
                if (g->name() == "Box" || g->name() == "Bare") world.Destroy(g);
            for (GameObject* g : std::vector<GameObject*>(offParent->children()))
                world.Destroy(g);
            world.Frame(0.02f);
        }
    }
}

TEST(FrustumTest, BoxesAreKeptWhenAnyPartCanBeSeen) {
    // Looking along +z from the origin, 90 degrees wide and high, from 1 to 100 m.
    const render::Frustum seen(glm::perspectiveLH_NO(glm::radians(90.0f), 1.0f, 1.0f, 100.0f) *
                               glm::lookAtLH(Vec3(0), Vec3(0, 0, 1), Vec3(0, 1, 0)));
    struct Case {
        const char* what;
        Vec3 lo, hi;
        bool seen, held; // held: wholly inside
    };
    const Case cases[] = {
        {"in front", {-1, -1, 9}, {1, 1, 11}, true, true},
        {"straddling the left side", {-30, -1, 9}, {-5, 1, 11}, true, false},
        {"wholly left of it", {-30, -1, 9}, {-12, 1, 11}, false, false},
        {"behind the eye", {-1, -1, -5}, {1, 1, -2}, false, false},
        {"beyond the far plane", {-1, -1, 120}, {1, 1, 130}, false, false},
        {"reaching past the far plane", {-1, -1, 90}, {1, 1, 110}, true, false},
        // A long strip beside the view: its sphere reaches in, the box does not.
        {"a long strip beside it", {-80, -30, 5}, {-62, -29.5f, 60}, false, false},
        {"around the eye", {-5, -5, -5}, {5, 5, 5}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(seen.SeesBox(c.lo, c.hi), c.seen);
        EXPECT_EQ(seen.HoldsBox(c.lo, c.hi), c.held);
        if (c.seen) {
            EXPECT_TRUE(seen.Sees((c.lo + c.hi) * 0.5f, glm::length(c.hi - c.lo) * 0.5f))
                << "the sphere round a seen box is seen too";
        }
    }
    EXPECT_TRUE(seen.Sees({-71, -29.75f, 32.5f}, 28.9f)) << "the strip's sphere, kept by the sphere test";
}

} // namespace
