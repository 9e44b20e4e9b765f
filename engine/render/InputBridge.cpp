/*
 * Translates SDL events into queued pointer events and key states, and raises flags for quitting
 * and resizing that the owner polls. Positions are converted with the sizes last given to
 * SetSizes, so those must be kept current when the window changes. The resize flag stays up until
 * cleared, while the quit flag is never lowered.
 */
#include "engine/render/InputBridge.h"

#include "engine/Input.h"
#include "engine/render/ScreenSpace.h"

namespace engine::render {

namespace {

// The mouse is pointer 0; touches are numbered after it.
int FingerPointerId(SDL_FingerID id) {
    // Keeps the low 16 bits and adds one, so finger 0 becomes pointer 1 and never clashes with the
    // mouse.
    return 1 + static_cast<int>(id & 0xffff);
}

} // namespace

void InputBridge::Pointer(PointerEvent::Type type, Vec2 screen, int id) {
    PointerEvent e;
    e.type = type;
    e.position = screen;
    e.pointerId = id;
    Input::QueuePointer(e);
}

void InputBridge::Handle(const SDL_Event& e) {
    using T = PointerEvent::Type;
    switch (e.type) {
    case SDL_QUIT:
        quit_ = true;
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resized_ = true;
        break;
    case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_ESCAPE) quit_ = true;
        // Auto-repeat is filtered out, so holding a key reports it down once.
        if (!e.key.repeat) Input::SetKey(e.key.keysym.sym, true);
        break;
    case SDL_KEYUP:
        Input::SetKey(e.key.keysym.sym, false);
        break;
    case SDL_MOUSEBUTTONDOWN:
        // Touches also arrive as synthetic mouse events; the finger events below already carry them.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        mouseHeld_ = true;
        Pointer(T::Down, WindowToScreen({e.button.x, e.button.y}, windowSize_, screenSize_), 0);
        break;
    case SDL_MOUSEMOTION:
        // Motion counts as a drag only between a left press and its release; plain hovering queues
        // nothing.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseHeld_) break;
        Pointer(T::Drag, WindowToScreen({e.motion.x, e.motion.y}, windowSize_, screenSize_), 0);
        break;
    case SDL_MOUSEBUTTONUP:
        // A release without a press seen here is ignored, so each mouse Up follows a Down.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseHeld_) break;
        mouseHeld_ = false;
        Pointer(T::Up, WindowToScreen({e.button.x, e.button.y}, windowSize_, screenSize_), 0);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        T type = e.type == SDL_FINGERDOWN ? T::Down : e.type == SDL_FINGERUP ? T::Up : T::Drag;
        // SDL gives finger positions as fractions of the window, so the window size is not needed
        // here.
        Pointer(type, TouchToScreen({e.tfinger.x, e.tfinger.y}, screenSize_),
                FingerPointerId(e.tfinger.fingerId));
        break;
    }
    default:
        break;
    }
}

} // namespace engine::render
