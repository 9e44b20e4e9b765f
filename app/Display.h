#pragma once
// Everything a windowed run adds to the headless one: the window, input from it, the 3D renderer, the
// interface layer and the developer overlay, composed in drawing order.
#include "engine/render/DevOverlay.h"
#include "engine/render/Gl.h"
#include "engine/render/ImGuiLayer.h"
#include "engine/render/InputBridge.h"
#include "engine/render/Renderer.h"
#include "engine/render/WidgetPainter.h"
#include "engine/render/Window.h"

#include <memory>
#include <string>

namespace engine {
class World;
}

namespace app {

class Display {
public:
    ~Display();
    // hidden: a window nobody sees, for screenshots of headless runs.
    bool Open(int width, int height, bool hidden, std::string& error);
    // Feeds the frame's SDL events to the engine's input.
    void PollEvents();
    bool quitRequested() const { return input_.quitRequested(); }
    void Draw(engine::World& world);
    void Present();
    bool Screenshot(const std::string& path, std::string& error);

    void SetFrameFigures(double fps, double frameMs) {
        fps_ = fps;
        frameMs_ = frameMs;
    }
    // Draw calls of the last Draw: meshes, particles and interface.
    int drawCalls() const { return drawCalls_; }
    engine::render::DevOverlay& overlay() { return overlay_; }

private:
    void SyncSizes();

    engine::render::Window window_;
    std::unique_ptr<engine::render::Renderer> renderer_;
    std::unique_ptr<engine::render::ImGuiLayer> imgui_;
    std::unique_ptr<engine::render::WidgetPainter> widgets_;
    engine::render::InputBridge input_;
    engine::render::DevOverlay overlay_;
    // The fence of the frame last presented: at most one frame is left in flight.
    GLsync inFlight_ = nullptr;
    double fps_ = 0;
    double frameMs_ = 0;
    int drawCalls_ = 0;
};

} // namespace app
