#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context. Portrait 540 x 960 by default and
// resizable. A hidden window serves runs that only want a screenshot; under SDL_VIDEODRIVER=offscreen
// it needs no display at all.
#include <SDL2/SDL.h>
#include <string>

namespace engine {
class Sprite;
}

namespace engine::render {

struct WindowOptions {
    int width = 540;
    int height = 960;
    bool hidden = false;
    bool vsync = true;
    int samples = 4; // multisampling of the window's own framebuffer, when the system can; 0: none
    std::string title = "Curator";
};

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False with the reason in error() when no window or no GL 3.3 context can be had.
    bool Open(const WindowOptions& options);
    const std::string& error() const { return error_; }

    SDL_Window* sdl() const { return window_; }
    void* glContext() const { return context_; }
    // The size in pixels that GL draws into (may differ from the window size on high-density screens).
    int drawableWidth() const;
    int drawableHeight() const;
    int windowWidth() const;
    int windowHeight() const;
    void Swap();
    // Samples per pixel the window's framebuffer got (0: not multisampled).
    int samples() const { return samples_; }
    // The picture the desktop shows for the window (title bar, task list). SDL copies the pixels.
    void SetIcon(const Sprite& icon);

    // True when some display can be reached: an X or Wayland server, or an SDL video driver named
    // explicitly (offscreen, kmsdrm...).
    static bool DisplayAvailable();

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool sdlStarted_ = false;
    int samples_ = 0;
    std::string error_;
};

} // namespace engine::render
