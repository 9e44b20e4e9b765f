#pragma once
// Dear ImGui set up over the game's window: the interface and the developer overlay are drawn with its
// draw lists after the 3D view. The font is DejaVu Sans when installed, else ImGui's own. Its atlas is
// made again at a larger size when the interface is scaled up, so that large labels stay sharp.
#include <SDL2/SDL.h>
#include <imgui.h>
#include <string>

namespace engine::render {

class Window;

class ImGuiLayer {
public:
    static constexpr float kFontPixels = 32; // the atlas size at scale 1; labels of other sizes scale from it

    ImGuiLayer() = default;
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    bool Init(Window& window, std::string& error);
    void ProcessEvent(const SDL_Event& e);
    // Makes the atlas again, between frames, for an interface drawn `scale` times its laid-out size;
    // below 1 the atlas stays at its own size. The font() pointer changes when it does.
    void FitFontTo(float scale);
    void BeginFrame();
    // Draws what the frame's draw lists hold into the current framebuffer.
    void EndFrame();
    ImFont* font() const { return font_; }
    bool usingTtf() const { return ttf_; }
    // ImGui draw commands issued by the last EndFrame.
    int drawCalls() const { return drawCalls_; }

private:
    void LoadFont(float pixels);

    bool started_ = false;
    float fontPixels_ = 0;
    ImFont* font_ = nullptr;
    bool ttf_ = false;
    int drawCalls_ = 0;
};

} // namespace engine::render
