#include "app/Game.h"

#include "app/AutoPlayer.h"
#include "app/Display.h"
#include "app/Report.h"
#include "core/GameManager.h"
#include "core/TimeManager.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Haptics.h"
#include "engine/Http.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/SceneIO.h"
#include "engine/Time.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/render/StaticBatches.h"
#include "engine/render/Window.h"
#include "engine/widgets/EventSystem.h"
#include "museum/MuseumManager.h"
#include "paintings/PaintingLocationController.h"
#include "player/CameraController.h"
#include "player/PlayerController.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <nlohmann/json.hpp>

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

double MsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// The processor time this thread has used: a frame cut short by another program is not charged for it.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// A frame that took longer than this (a breakpoint, a dragged window) counts as this long, so the game
// does not leap ahead.
constexpr double kMaxFrameSeconds = 0.1;

// A window plays sound and rumbles controllers. Without a sound device the game says so once and goes
// on silent; without a controller a rumble does nothing.
void OpenSoundAndRumble() {
    std::string error;
    if (auto mixer = engine::Audio::MakeMixer(&error))
        engine::Audio::SetBackend(std::move(mixer));
    else
        std::cerr << "curator: playing without sound (" << error << ")\n";
    engine::Haptics::SetBackend(engine::Haptics::MakeRumble());
}

} // namespace

void Game::UseGameTimeAsWallClock() {
    const auto launch = std::chrono::system_clock::now();
    engine::WallClock::SetSource([launch] {
        return launch + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                            std::chrono::duration<double>(engine::Time::timeAsDouble()));
    });
}

Game::Game(Options options) : options_(std::move(options)) {}
Game::~Game() {
    // The world's objects go before the GL context that drew them.
    autoPlayer_.reset();
    world_.reset();
    engine::Audio::SetBackend(nullptr); // the silent one again: the device closes before SDL goes
    engine::Haptics::SetBackend(nullptr);
    display_.reset();
}

int Game::Run() {
    engine::Random::Seed(options_.seed);
    if (options_.headless) UseGameTimeAsWallClock();
    engine::Camera::SetScreenSize({static_cast<float>(options_.width), static_cast<float>(options_.height)});
    if (!store_.Open(options_.store))
        std::cerr << "curator: " << store_.lastError() << " (progress is kept in memory only this run)\n";
    if (!store_.movedAside().empty())
        std::cerr << "curator: the damaged store was kept as " << store_.movedAside() << "\n";
    engine::SettingsStore::SetMain(&store_);
    curator::TimeManager::SetServerAddress(options_.timeUrl); // read when the scene's time component is made
    // Headless runs must repeat exactly under a seed, so navigation builds land on a fixed frame
    // (a frame may wait for one); a window never waits for a build.
    engine::NavMeshBuilder::SetRepeatableBuilds(options_.headless);
    if (!options_.headless) OpenSoundAndRumble();
    world_ = std::make_unique<engine::World>();
    // Pointer events, from the window or the built-in player, reach the interface only through it.
    world_->System<engine::EventSystem>();
    auto loaded = engine::SceneIO::LoadScene(*world_, options_.scene);
    if (!loaded) {
        // Bad input, as a bad option is.
        std::cerr << "curator: cannot load the scene: " << loaded.error << "\n";
        return 2;
    }
    report_ = std::make_unique<Report>(options_.store);
    if (options_.autoplay) autoPlayer_ = std::make_unique<AutoPlayer>(*world_);
    nextProgress_ = options_.progress;
    if (options_.headless) return RunHeadless();
    // Asked for a window with nothing to put it on: say so rather than quietly play unseen.
    if (!engine::render::Window::DisplayAvailable()) {
        std::cerr << "curator: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset); "
                     "run under X or Wayland, with xvfb-run -a, with SDL_VIDEODRIVER=offscreen, or with "
                     "--headless\n";
        return 1;
    }
    return RunWindowed();
}

bool Game::OpenDisplay(bool hidden) {
    // A hidden context for a screenshot needs no display: Mesa draws it offscreen.
    if (hidden && !engine::render::Window::DisplayAvailable()) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    display_ = std::make_unique<Display>();
    std::string error;
    if (!display_->Open(options_.width, options_.height, hidden, error)) {
        std::cerr << "curator: " << error
                  << " (drawing needs an X server, xvfb-run -a, or SDL_VIDEODRIVER=offscreen with Mesa)\n";
        display_.reset();
        return false;
    }
    return true;
}

bool Game::TakeScreenshot() {
    if (options_.screenshot.empty() || !display_) return true;
    // The picture a player sees: drawn until what stands still has settled into the renderer's
    // merged meshes, whose shadows come from the key light's map (until then everything counts as
    // moving, and moving things' shadows fall on the floor alone).
    for (uint64_t i = 0; i < engine::render::StaticBatches::kSettleFrames + 2; ++i)
        display_->Draw(*world_);
    std::string error;
    if (!display_->Screenshot(options_.screenshot, error)) {
        std::cerr << "curator: screenshot: " << error << "\n";
        return false;
    }
    return true;
}

int Game::RunHeadless() {
    // A screenshot needs GL even without a window anyone sees; the frames themselves stay headless.
    if (!options_.screenshot.empty() && !OpenDisplay(true)) return 1;
    const double step = options_.frameStep;
    const double total = options_.seconds.value_or(60.0);
    double elapsed = 0;
    int64_t frames = 0;
    while (elapsed + 1e-9 < total && !StopRequested(elapsed)) {
        auto t0 = Clock::now();
        BeforeFrame();
        const auto played = Clock::now();
        const double cpu0 = ThreadCpuMs();
        engine::Http::Main().Poll(); // never blocks; finished requests are seen by the frame's routines
        world_->Frame(static_cast<float>(step));
        const double cpu1 = ThreadCpuMs();
        ++frames;
        elapsed = static_cast<double>(frames) * step; // no drift from adding the step up

        report_->RecordFrameParts(MsBetween(t0, played), cpu1 - cpu0);
        AfterFrame(elapsed, MsBetween(t0, Clock::now()));
    }
    const bool shot = TakeScreenshot();
    // The seed lets anyone replay this very game with --seed.
    if (options_.autoplay || options_.progress > 0)
        std::cout << report_->Summary(elapsed) << "\n  seed:              " << options_.seed << std::endl;
    const bool written = WriteReport(elapsed, frames);
    return shot && written && OutputWritten() ? 0 : 1;
}

int Game::RunWindowed() {
    if (!OpenDisplay(false)) return 1;
    double elapsed = 0;
    int64_t frames = 0;
    int64_t drawCallSum = 0;
    auto last = Clock::now();
    const auto start = last;
    while (!display_->quitRequested()) {
        engine::Input::BeginFrame();
        display_->PollEvents();
        if (display_->quitRequested()) break;
        const auto now = Clock::now();
        const double dt = std::min(MsBetween(last, now) / 1000.0, kMaxFrameSeconds);
        last = now;
        BeforeFrame();
        engine::Http::Main().Poll();
        world_->Frame(static_cast<float>(dt), [this] { display_->Draw(*world_); });
        display_->Present();
        const double frameMs = MsBetween(now, Clock::now());
        drawCallSum += display_->drawCalls();
        elapsed += dt;
        ++frames;
        AfterFrame(elapsed, frameMs);
        const double wall = MsBetween(start, Clock::now()) / 1000.0;
        display_->SetFrameFigures(wall > 0 ? static_cast<double>(frames) / wall : 0, frameMs);
        if ((options_.seconds && elapsed + 1e-9 >= *options_.seconds) || StopRequested(elapsed)) break;
    }
    const double wall = MsBetween(start, Clock::now()) / 1000.0;
    displayFigures_ = DisplayFigures{wall > 0 ? static_cast<double>(frames) / wall : 0,
                                     frames > 0 ? static_cast<int>(drawCallSum / frames) : 0};
    const bool shot = TakeScreenshot();
    const bool written = WriteReport(elapsed, frames);
    return shot && written && OutputWritten() ? 0 : 1;
}

void Game::BeforeFrame() {
    if (autoPlayer_) autoPlayer_->BeforeFrame();
}

bool Game::StopMomentReached(double elapsed) const {
    if (elapsed + 1e-9 < options_.stopFrom) return false;
    const curator::GameManager* game = curator::GameManager::Instance;
    if (options_.stopWhen == "tutorial") return report_->milestones().tutorialFinished.has_value();
    // Read from the museum, not from the report's half-second samples of the store: a picture of the
    // moment of hanging needs the frame itself.
    if (options_.stopWhen == "painting")
        return curator::MuseumManager::Instance &&
               curator::MuseumManager::Instance->GetNumberOfPaintings() > 0;
    if (options_.stopWhen == "workshop") return game && game->IsWorkshopOpen();
    if (options_.stopWhen == "examination") return game && game->IsExaminationRoomOpen();
    if (options_.stopWhen == "museum") return game && game->IsMuseumOpen() && PlayerInARoom();
    return false;
}

bool Game::PlayerInARoom() const {
    // The rooms stand side by side along x between the forecourt (z < -7) and the warehouse passage
    // (z > 7), as the museum's layout builds them; the rig must be following, not on a tutorial flight,
    auto* rig = world_->FindObjectOfType<curator::CameraController>();
    auto* player = world_->FindObjectOfType<curator::PlayerController>();
    if (!rig || !rig->shouldFollowTarget || !player) return false;
    const engine::Vec3 p = player->transform().position();
    if (std::abs(p.z) >= 6.5f || std::abs(p.x) >= 34.5f) return false;
    // ... with a hung picture in the middle of the screen, under the heads-up display.
    engine::Camera* camera = engine::Camera::main();
    if (!camera || !curator::MuseumManager::Instance) return false;
    for (curator::PaintingLocationController* location :
         curator::MuseumManager::Instance->GetOpenLocations()) {
        if (location->IsFree()) continue;
        const engine::Vec3 v = camera->WorldToViewportPoint(location->painting->transform().position());
        if (v.z > 0 && v.x > 0.15f && v.x < 0.85f && v.y > 0.2f && v.y < 0.7f) return true;
    }
    return false;
}

void Game::AfterFrame(double elapsed, double frameMs) {
    report_->RecordFrameTime(frameMs);
    report_->Sample(elapsed);
    popularity_.Sample(
        elapsed, curator::MuseumManager::Instance ? curator::MuseumManager::Instance->GetPopularity() : 0);
    if (stopAt_ < 0 && !options_.stopWhen.empty()) {
        if (StopMomentReached(elapsed)) stopAt_ = elapsed + options_.stopAfter;
    }
    if (options_.progress > 0 && elapsed + 1e-9 >= nextProgress_) {
        std::cout << report_->ProgressLine(elapsed) << std::endl;
        nextProgress_ += options_.progress;
    }
}

bool Game::OutputWritten() {
    std::cout.flush();
    if (std::cout) return true;
    std::cerr << "curator: the progress and summary lines could not be written to standard output\n";
    return false;
}

bool Game::WriteReport(double seconds, int64_t frames) {
    if (options_.report.empty() || !report_) return true;
    nlohmann::json extra;
    extra["seed"] = options_.seed;
    if (displayFigures_) {
        extra["fps"] = displayFigures_->fps;
        extra["drawCalls"] = displayFigures_->drawCalls;
    }
    extra["objects"] = world_ ? world_->objectCount() : 0;
    extra["assets"] = engine::Assets::Root();
    if (autoPlayer_) extra["autoplay"] = autoPlayer_->Summary();
    nlohmann::json samples = nlohmann::json::array();
    for (auto [t, p] : popularity_.samples())
        samples.push_back({t, std::round(static_cast<double>(p) * 1000) / 1000});
    extra["popularityOverTime"] = samples;
    // Both are tried: a chart that cannot be written does not cost the report, nor the other way.
    const bool written = report_->Write(options_.report, seconds, frames, extra);
    return popularity_.Write(PopularityChart::PathNextTo(options_.report), seconds) && written;
}

} // namespace app
