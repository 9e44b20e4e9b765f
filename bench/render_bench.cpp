// Frames per second of the renderer on this machine's GL (llvmpipe in CI) at the phone's 540 x 960:
// a room of 2,000 boxes under 20 point lights, drawn one renderer at a time and after mesh combining.
// Needs a display or SDL_VIDEODRIVER=offscreen.
#include "engine/Camera.h"
#include "engine/MeshRenderer.h"
#include "engine/RenderSettings.h"
#include "engine/World.h"
#include "engine/render/Gl.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

using namespace engine;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kBoxes = 2000;
constexpr int kLights = 20;

struct Scene {
    World world;
    std::vector<MeshRenderer*> boxes;

    Scene() {
        GameObject* cam = world.CreateObject("Camera");
        cam->transform().SetPosition({0, 30, -40});
        cam->transform().SetEulerAngles({40, 0, 0});
        cam->AddComponent<Camera>()->isMainCamera = true;
        // A 50 x 40 grid of boxes on a floor, in eight colours.
        for (int i = 0; i < kBoxes; ++i) {
            GameObject* o = world.CreateObject("Box");
            o->transform().SetPosition({(i % 50 - 25) * 1.2f, 0.5f, (i / 50 - 20) * 1.2f});
            o->transform().SetEulerAngles({0, static_cast<float>(i * 37 % 90), 0});
            auto* mr = o->AddComponent<MeshRenderer>();
            mr->mesh = "box";
            mr->material.color = {0.3f + 0.1f * (i % 8), 0.5f, 0.9f - 0.1f * (i % 8), 1};
            boxes.push_back(mr);
        }
        for (int i = 0; i < kLights; ++i) {
            GameObject* o = world.CreateObject("Light");
            o->transform().SetPosition({(i % 5 - 2) * 12.0f, 3, (i / 5 - 2) * 10.0f});
            auto* l = o->AddComponent<Light>();
            l->range = 10;
            l->color = {1, 0.9f, 0.7f, 1};
        }
        world.Frame(0.02f); // Start everything
    }
};

struct Gl {
    render::Window window;
    render::Renderer renderer;
    bool ok = false;
    std::string error;

    Gl() {
        render::WindowOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.hidden = true;
        o.vsync = false;
        ok = window.Open(o) && renderer.Init(error);
        if (!ok && error.empty()) error = window.error();
        Camera::SetScreenSize({kWidth, kHeight});
    }
};

Gl& Context() {
    static Gl gl;
    return gl;
}

void DrawFrames(benchmark::State& state, Scene& scene) {
    Gl& gl = Context();
    if (!gl.ok) {
        state.SkipWithError(("no GL: " + gl.error).c_str());
        return;
    }
    for (auto _ : state) {
        gl.renderer.Render(scene.world, kWidth, kHeight);
        glFinish(); // time the drawing, not just the queueing of it
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = gl.renderer.stats().meshDrawCalls;
    state.counters["lights"] = gl.renderer.stats().lights;
}

void BM_Draw2000BoxesOneByOne(benchmark::State& state) {
    Scene scene;
    DrawFrames(state, scene);
}
BENCHMARK(BM_Draw2000BoxesOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
