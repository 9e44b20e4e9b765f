#include "app/Display.h"

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/World.h"
#include "engine/render/Gl.h"
#include "engine/render/Screenshot.h"
#include "engine/widgets/Canvas.h"

namespace app {

Display::~Display() {
    if (inFlight_) glDeleteSync(inFlight_);
}

void Display::Present() {
    window_.Swap();
    // Without vsync (offscreen, Xvfb) nothing holds the loop back: it queues frames faster than a
    // software renderer draws them, then stalls for seconds while the queue drains. Waiting for the
    // frame before this one keeps one frame drawing while the next is prepared.
    if (inFlight_) {
        glClientWaitSync(inFlight_, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000); // at most 1 s
        glDeleteSync(inFlight_);
    }
    inFlight_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

bool Display::Open(int width, int height, bool hidden, std::string& error) {
    engine::render::WindowOptions wo;
    wo.width = width;
    wo.height = height;
    wo.hidden = hidden;
    if (!window_.Open(wo)) {
        error = window_.error();
        return false;
    }
    // A missing icon leaves the desktop's default one: no reason not to play.
    if (std::shared_ptr<engine::Sprite> icon = engine::Resources::LoadSprite("UI/app_icon"))
        window_.SetIcon(*icon);
    renderer_ = std::make_unique<engine::render::Renderer>();
    if (!renderer_->Init(error)) return false;
    imgui_ = std::make_unique<engine::render::ImGuiLayer>();
    if (!imgui_->Init(window_, error)) return false;
    widgets_ = std::make_unique<engine::render::WidgetPainter>(renderer_->textures(), imgui_->font());
    SyncSizes();
    return true;
}

void Display::SyncSizes() {
    const engine::Vec2 screen(window_.drawableWidth(), window_.drawableHeight());
    input_.SetSizes({window_.windowWidth(), window_.windowHeight()}, screen);
    engine::Camera::SetScreenSize(screen);
    imgui_->FitFontTo(engine::Canvas::ScaleFactor());
    widgets_->SetFont(imgui_->font());
}

void Display::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        imgui_->ProcessEvent(e);
        input_.Handle(e);
        // Key repeats are ignored, so holding F3 toggles the overlay once.
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F3 && !e.key.repeat) overlay_.Toggle();
    }
    // Checked after the queue is drained, so several resizes in one poll cost one size update.
    if (input_.resized()) {
        SyncSizes();
        input_.ClearResized();
    }
}

void Display::Draw(engine::World& world) {
    const int w = window_.drawableWidth();
    const int h = window_.drawableHeight();
    renderer_->Render(world, w, h);
    imgui_->BeginFrame();
    const float pointsPerPixel =
        w > 0 ? static_cast<float>(window_.windowWidth()) / static_cast<float>(w) : 1;
    widgets_->Paint(*ImGui::GetBackgroundDrawList(), {w, h}, pointsPerPixel);
    const auto& s = renderer_->stats();
    overlay_.Draw({fps_, frameMs_, drawCalls_, static_cast<int>(world.objectCount()), s.lights});
    imgui_->EndFrame();
    drawCalls_ = s.drawCalls() + imgui_->drawCalls();
}

bool Display::Screenshot(const std::string& path, std::string& error) {
    return engine::render::WriteScreenshot(path, window_.drawableWidth(), window_.drawableHeight(), error);
}

} // namespace app
