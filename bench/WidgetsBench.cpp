// Cost of hit-testing a touch against an interface the size of the game's screens, in a world that
// also holds a museum's worth of plain objects.
#include "engine/Camera.h"
#include "engine/World.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/RichText.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

// The button listeners hold a pointer to this object, so a Screen must stay where it was built.
// The world is declared before events because events is fetched from it.
struct Screen {
    World world;
    EventSystem& events = world.System<EventSystem>();
    int clicks = 0;

    Screen(int panels, int perPanel, int sceneObjects) {
        Camera::SetScreenSize({540, 960});
        for (int i = 0; i < sceneObjects; ++i)
            world.CreateObject("Prop");
        GameObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        for (int p = 0; p < panels; ++p) {
            // Each panel is shifted by less than its own size, so neighbours overlap and a point
            // can lie in several. With 15 items the last spans 140 to 180, still within the
            // panel's width of 200.
            GameObject* panel = Element(canvas, {p * 20.0f, p * 40.0f}, {200, 120});
            panel->AddComponent<Image>();
            for (int i = 0; i < perPanel; ++i) {
                GameObject* item = Element(panel, {i * 10.0f, 0}, {40, 40});
                item->AddComponent<Image>();
                item->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
            }
        }
    }
    GameObject* Element(GameObject* parent, Vec2 pos, Vec2 size) {
        GameObject* o = world.CreateObject("E", parent);
        auto* rt = o->AddComponent<RectTransform>();
        // Anchors and pivot at zero make the position a plain offset from the parent's corner.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return o;
    }
};

void BM_RaycastAll(benchmark::State& state) {
    Screen s(static_cast<int>(state.range(0)), 15, 2000);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.events.RaycastAll({120, 300}));
    // Each panel brings its own image and 15 items, so 5 panels make 80 graphics and 20 make 320.
    // The 16 must follow the 15 passed above.
    state.SetLabel(std::to_string(state.range(0) * 16) + " graphics");
}
BENCHMARK(BM_RaycastAll)->Arg(5)->Arg(20);

void BM_Tap(benchmark::State& state) {
    Screen s(20, 15, 2000);
    for (auto _ : state) {
        // Down and up form one full tap, so no pointer stays pressed into the next round.
        s.events.Process({PointerEvent::Type::Down, {120, 300}, 0});
        s.events.Process({PointerEvent::Type::Up, {120, 300}, 0});
    }
    benchmark::DoNotOptimize(s.clicks);
}
BENCHMARK(BM_Tap);

} // namespace

// Markup that is mostly '<' with no tag in it: parsing must stay linear in the text's length.
static void BM_RichTextRunOfOpenings(benchmark::State& state) {
    const std::string text(static_cast<size_t>(state.range(0)), '<');
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::RichText::Parse(text, 14, {1, 1, 1, 1}));
    // Complexity() fits the timings against this length, here 1024 to 262144 in steps of four.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RichTextRunOfOpenings)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Complexity();

BENCHMARK_MAIN();
