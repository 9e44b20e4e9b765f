/*
 * Opens one SDL window with an OpenGL context and holds both until destruction. Open has to
 * succeed first: the size queries and Swap pass window_ to SDL unchecked, while SetIcon tests it.
 * Open records in members what it has obtained, so the destructor can undo a start that stopped
 * halfway. error_ keeps the last failure and is emptied on success.
 */
#include "engine/render/Window.h"

#include "engine/Sprite.h"

#include <cstdlib>

namespace engine::render {

namespace {

bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

} // namespace

// Released in reverse order of creation: the context before its window, the window before the
// video system. The checks cover an Open that failed or was never called.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Reads only the environment and contacts no display, so true does not promise that Open will
// succeed. A variable set to an empty string counts as unset.
bool Window::DisplayAvailable() {
    return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY") || EnvSet("SDL_VIDEODRIVER");
}

bool Window::Open(const WindowOptions& o) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    sdlStarted_ = true;
    // SDL applies these attributes when the window and context are created, so they must be set
    // before the loop.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8); // the renderer's flat shadows darken a pixel once
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    // Multisampled if the system offers it, else plain: a missing anti-aliasing is no reason not to run.
    for (int samples : {o.samples, 0}) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                   o.height, flags);
        if (!window_) {
            error_ = std::string("cannot open a window: ") + SDL_GetError();
            continue;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (context_) break;
        error_ = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        // The window's pixel format was chosen with this sample count, so the plain retry needs a
        // new window too.
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        if (samples == 0) break;
    }
    if (!context_) return false;
    error_.clear();
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(o.vsync && !o.hidden ? 1 : 0);
    // The driver may grant another count than the one asked for, so the real one is read back.
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples_);
    return true;
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

int Window::windowWidth() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int Window::windowHeight() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

void Window::SetIcon(const Sprite& icon) {
    // Four bytes per pixel and no gaps between rows: a 32 x 32 icon must bring exactly 4096 bytes,
    // or the surface would not match its buffer.
    if (!window_ || icon.width() <= 0 || icon.height() <= 0 ||
        icon.pixels().size() != static_cast<size_t>(icon.width()) * icon.height() * 4)
        return;
    // The surface only borrows the pixels; SDL_SetWindowIcon takes its own copy.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.pixels().data()), icon.width(),
                                           icon.height(), 32, icon.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}

} // namespace engine::render
