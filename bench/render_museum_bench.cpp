// The shipped museum drawn by the simple renderer (every renderer by itself, no culling, no shadows)
// and by the batched one (still meshes merged, moving ones instanced, culling, the key light's
// shadow map), side by side in one run at the phone's 540 x 960: the demo scene with every room open
// and hung, run until about 50 visitors walk in it. Each frame is finished (glFinish) before the
// clock stops, so the time is the drawing and not its queueing; the world moves on between frames as
// in the game. Needs a display or SDL_VIDEODRIVER=offscreen.
//
//   render_museum_bench [frames per path, default 600] [visitors, default 50]
//   RENDER_BENCH_SHOT=dir keeps a picture of the last frame of each path; RENDER_BENCH_ALL=1 adds the
//   batched path without shadows and the simple one with them; RENDER_BENCH_ONLY=label runs one;
//   RENDER_BENCH_SAMPLES=n sets the window's multisampling (default 4); RENDER_BENCH_SEGMENTS=n the
//   batched paths' segments of round primitives (default the renderer's). RENDER_BENCH_HIDE=list
//   (cash, visitors, particles, blended, comma-separated) leaves those out of every path, to see
//   what each costs the picture. RENDER_BENCH_RESOLVE=1 resolves each multisampled frame into a plain
//   picture before it is finished, as presenting it does in a window (the offscreen driver's own swap
//   does not). RENDER_BENCH_OVERDRAW=1 counts the samples each pass of the picture shades, in screens
//   (540 x 960 x the samples a pixel): how often a pixel is shaded, and by what (llvmpipe counts a
//   pass drawn a sample a pixel, the floors, once a pixel). Counting makes each frame wait for its
//   passes, so its frame times are not the others'.
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/SceneIO.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/render/Gl.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/widgets/EventSystem.h"
#include "museum/CashController.h"
#include "museum/VisitorController.h"
#include "museum/VisitorManager.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <unistd.h>
#include <vector>

using namespace engine;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr float kSettleStep = 0.05f;
constexpr float kMaxSettleSeconds = 900;

// On a busy machine the wall clock also counts the time llvmpipe's threads wait for a core; the
// processor time they use is the work itself.
double CpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

struct PathFigures {
    double meanMs = 0;
    double p99Ms = 0;
    double drawCalls = 0;
    double shadowDrawCalls = 0;
    double submitMs = 0; // until the draws are handed over, before waiting for them
    double triangles = 0;
    double builds = 0;       // merged meshes built again a frame
    double stillShadows = 0; // share of frames that drew the still casters' shadows again
    double stillMs = 0;      // mean time of those frames
    double over6 = 0;        // share of frames over 6 ms, the 99th percentile's goal
    double scans = 0;        // share of frames that walked the scene again (its structure changed)
    double cpuMs = 0;        // processor time of all the process's threads (llvmpipe's included)
    double mainMs = 0;       // processor time of the thread that submits (llvmpipe's vertex work included)
    double screens[static_cast<int>(render::SamplePass::kCount)] = {}; // samples shaded, by pass
};

// What RENDER_BENCH_HIDE leaves out of the picture.
struct Hidden {
    bool cash = false, visitors = false, particles = false, blended = false;
    bool any() const { return cash || visitors || particles || blended; }
};

Hidden HiddenFromEnvironment() {
    Hidden h;
    const char* list = std::getenv("RENDER_BENCH_HIDE");
    if (!list) return h;
    const std::string s(list);
    h.cash = s.find("cash") != std::string::npos;
    h.visitors = s.find("visitors") != std::string::npos;
    h.particles = s.find("particles") != std::string::npos;
    h.blended = s.find("blended") != std::string::npos;
    return h;
}

void Hide(const GameObject& o, const Hidden& h, bool inside) {
    inside = inside || (h.cash && o.GetComponent<curator::CashController>()) ||
             (h.visitors && o.GetComponent<curator::VisitorController>());
    for (const auto& c : o.components()) {
        if (auto* mr = dynamic_cast<MeshRenderer*>(c.get())) {
            const bool seeThrough = mr->material.alpha * mr->material.color.a < 0.999f;
            if (mr->enabled() && (inside || (h.blended && seeThrough))) mr->SetEnabled(false);
        } else if (auto* ps = dynamic_cast<ParticleSystem*>(c.get()); ps && h.particles && ps->enabled()) {
            ps->SetEnabled(false);
        }
    }
    for (const GameObject* child : o.children())
        Hide(*child, h, inside);
}

void Hide(World& world, const Hidden& h) {
    if (!h.any()) return;
    for (const GameObject* root : world.roots())
        Hide(*root, h, false);
}

PathFigures Measure(World& world, render::Renderer& renderer, const render::RendererOptions& options,
                    int frames, const char* label) {
    renderer.SetOptions(options);
    const Hidden hidden = HiddenFromEnvironment();
    GLuint resolved = 0, resolvedColour = 0;
    if (std::getenv("RENDER_BENCH_RESOLVE")) {
        glGenRenderbuffers(1, &resolvedColour);
        glBindRenderbuffer(GL_RENDERBUFFER, resolvedColour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
        glGenFramebuffers(1, &resolved);
        glBindFramebuffer(GL_FRAMEBUFFER, resolved);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolvedColour);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    for (int i = 0; i < 60; ++i) { // settles the batches and warms the caches
        world.Frame(1.0f / 60);
        Hide(world, hidden);
        renderer.Render(world, kWidth, kHeight);
        glFinish();
    }
    PathFigures f;
    std::vector<double> ms;
    // What each frame did, to tell what the slowest ones had in common (RENDER_BENCH_WORST=n).
    struct FrameNote {
        double ms, submit;
        int frame, builds, still;
        bool scanned;
    };
    std::vector<FrameNote> frameLog;
    double calls = 0, shadowCalls = 0, submit = 0, cpu = 0, triangles = 0, builds = 0;
    for (int i = 0; i < frames; ++i) {
        world.Frame(1.0f / 60);
        Hide(world, hidden);
        const double c0 = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
        const double m0 = CpuMs(CLOCK_THREAD_CPUTIME_ID);
        const auto t0 = std::chrono::steady_clock::now();
        renderer.Render(world, kWidth, kHeight);
        const double submitted =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        submit += submitted;
        f.mainMs += CpuMs(CLOCK_THREAD_CPUTIME_ID) - m0;
        if (resolved) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved);
            glBlitFramebuffer(0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
        glFinish();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        frameLog.push_back({ms.back(), submitted, i, renderer.stats().batchBuilds,
                            renderer.stats().stillShadowDraws, renderer.stats().scanned});
        cpu += CpuMs(CLOCK_PROCESS_CPUTIME_ID) - c0;
        calls += renderer.stats().drawCalls();
        triangles += static_cast<double>(renderer.stats().triangles);
        builds += renderer.stats().batchBuilds;
        f.stillShadows += renderer.stats().stillShadowDraws;
        if (renderer.stats().stillShadowDraws > 0) f.stillMs += ms.back();
        f.scans += renderer.stats().scanned ? 1 : 0;
        shadowCalls += renderer.stats().shadowDrawCalls;
        for (size_t k = 0; k < std::size(f.screens); ++k)
            f.screens[k] += static_cast<double>(renderer.stats().samples[k]);
    }
    if (resolved) {
        glDeleteFramebuffers(1, &resolved);
        glDeleteRenderbuffers(1, &resolvedColour);
    }
    if (const char* dir = std::getenv("RENDER_BENCH_SHOT")) {
        std::string error;
        render::WriteScreenshot(std::string(dir) + "/museum_" + label + ".png", kWidth, kHeight, error);
    }
    if (const char* worst = std::getenv("RENDER_BENCH_WORST")) {
        double walked[2] = {}, count[2] = {};
        for (const FrameNote& n : frameLog) {
            walked[n.scanned] += n.submit;
            ++count[n.scanned];
        }
        std::printf("  submit ms: %.2f in %.0f frames that walked the scene, %.2f in %.0f that did not\n",
                    walked[1] / std::max(count[1], 1.0), count[1], walked[0] / std::max(count[0], 1.0),
                    count[0]);
        std::sort(frameLog.begin(), frameLog.end(),
                  [](const FrameNote& a, const FrameNote& b) { return a.ms > b.ms; });
        const size_t n = std::min(frameLog.size(), static_cast<size_t>(std::max(1, std::atoi(worst))));
        for (size_t k = 0; k < n; ++k)
            std::printf(
                "  frame %3d: %6.2f ms (submit %5.2f), %d merged meshes built, still map %s, scene %s\n",
                frameLog[k].frame, frameLog[k].ms, frameLog[k].submit, frameLog[k].builds,
                frameLog[k].still ? "drawn" : "kept", frameLog[k].scanned ? "walked" : "kept");
    }
    for (double m : ms) {
        f.meanMs += m;
        f.over6 += m > 6 ? 1 : 0;
    }
    f.over6 /= static_cast<double>(ms.size());
    f.meanMs /= static_cast<double>(ms.size());
    std::sort(ms.begin(), ms.end());
    f.p99Ms = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    f.drawCalls = calls / frames;
    f.shadowDrawCalls = shadowCalls / frames;
    f.submitMs = submit / frames;
    f.cpuMs = cpu / frames;
    f.triangles = triangles / frames;
    f.builds = builds / frames;
    if (f.stillShadows > 0) f.stillMs /= f.stillShadows;
    f.stillShadows /= frames;
    f.scans /= frames;
    f.mainMs /= frames;
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    for (double& screens : f.screens)
        screens /= static_cast<double>(frames) * kWidth * kHeight * std::max(samples, 1);
    return f;
}

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 600;
    const int visitors = argc > 2 ? std::max(1, std::atoi(argv[2])) : 50;
    render::Window window;
    render::WindowOptions wo;
    wo.width = kWidth;
    wo.height = kHeight;
    wo.hidden = true;
    wo.vsync = false;
    if (const char* samples = std::getenv("RENDER_BENCH_SAMPLES")) wo.samples = std::atoi(samples);
    if (!window.Open(wo)) {
        std::fprintf(stderr, "no GL: %s\n", window.error().c_str());
        return 1;
    }
    render::Renderer renderer;
    std::string error;
    if (!renderer.Init(error)) {
        std::fprintf(stderr, "renderer: %s\n", error.c_str());
        return 1;
    }
    Camera::SetScreenSize({kWidth, kHeight});
    Random::Seed(1);
    Time::Reset();
    NavMeshBuilder::SetRepeatableBuilds(true);
    const std::string storePath = "/tmp/render_museum_bench." + std::to_string(getpid()) + ".sqlite";
    SettingsStore store;
    store.Open(storePath);
    SettingsStore::SetMain(&store);
    int code = 0;
    {
        World world;
        world.System<EventSystem>();
        const auto loaded = SceneIO::LoadScene(world, "scenes/museum_demo.json");
        if (!loaded) {
            std::fprintf(stderr, "scene: %s\n", loaded.error.c_str());
            return 1;
        }
        float t = 0;
        while (t < kMaxSettleSeconds && (!curator::VisitorManager::Instance ||
                                         curator::VisitorManager::Instance->GetVisitorsCount() < visitors)) {
            world.Frame(kSettleStep);
            t += kSettleStep;
        }
        const int present =
            curator::VisitorManager::Instance ? curator::VisitorManager::Instance->GetVisitorsCount() : 0;
        std::printf("museum settled after %.0f s of game time: %d visitors, %zu objects\n", t, present,
                    world.objectCount());
        struct Path {
            const char* label;
            const char* name;
            bool batching, shadows;
        };
        // The two that matter first; then each half of the change by itself, to see what it costs.
        const Path paths[] = {{"simple", "simple (one by one, no shadows)", false, false},
                              {"batched", "batched, instanced, culled, shadows", true, true},
                              {"batched_unshadowed", "batched, no shadows", true, false},
                              {"simple_shadowed", "simple with shadows", false, true}};
        const bool all = std::getenv("RENDER_BENCH_ALL") != nullptr;
        std::printf("%-38s %8s %8s %10s %8s %8s %11s %14s %10s %7s %7s %8s %7s %7s\n", "path", "mean ms",
                    "p99 ms", "submit ms", "main ms", "cpu ms", "draw calls", "of them shadow", "triangles",
                    "builds", "still", "still ms", "walks", "over 6");
        for (const Path& p : paths) {
            if (!all && &p - paths >= 2) break;
            if (const char* only = std::getenv("RENDER_BENCH_ONLY"); only && std::string(only) != p.label)
                continue;
            render::RendererOptions o;
            o.batching = p.batching;
            o.shadows = p.shadows;
            if (!p.batching) o.roundSegments = 0; // the simple path draws the meshes as they are
            if (const char* seg = std::getenv("RENDER_BENCH_SEGMENTS"); seg && p.batching)
                o.roundSegments = std::atoi(seg);
            o.countSamples = std::getenv("RENDER_BENCH_OVERDRAW") != nullptr;
            const PathFigures f = Measure(world, renderer, o, frames, p.label);
            std::printf(
                "%-38s %8.2f %8.2f %10.2f %8.2f %8.2f %11.0f %14.0f %10.0f %7.2f %7.2f %8.2f %7.2f %7.3f\n",
                p.name, f.meanMs, f.p99Ms, f.submitMs, f.mainMs, f.cpuMs, f.drawCalls, f.shadowDrawCalls,
                f.triangles, f.builds, f.stillShadows, f.stillMs, f.scans, f.over6);
            if (o.countSamples) {
                double total = 0;
                for (double screens : f.screens)
                    total += screens;
                std::printf(
                    "  screens shaded: %.3f (raised %.3f, moving %.3f, ground %.3f, flat shadows %.3f, "
                    "blended %.3f, particles %.3f)\n",
                    total, f.screens[0], f.screens[1], f.screens[2], f.screens[3], f.screens[4],
                    f.screens[5]);
            }
        }
        world.DestroyAllNow();
    }
    SettingsStore::SetMain(nullptr);
    store.Close();
    std::remove(storePath.c_str());
    return code;
}
