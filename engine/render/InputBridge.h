#pragma once
// Turns SDL events into the engine's input: the left mouse button acts as a finger (down, drag while
// held, up), touches are fingers of their own, keys are held by SDL key code. Escape and the window's
// close ask the game to end.
#include "engine/Input.h"
#include "engine/Math.h"

#include <SDL2/SDL.h>

namespace engine::render {

class InputBridge {
public:
    // Sizes of the window (as SDL reports mouse positions) and of the screen the game sees.
    void SetSizes(Vec2 windowSize, Vec2 screenSize) {
        windowSize_ = windowSize;
        screenSize_ = screenSize;
    }
    void Handle(const SDL_Event& e);
    bool quitRequested() const { return quit_; }
    bool resized() const { return resized_; }
    void ClearResized() { resized_ = false; }

private:
    void Pointer(PointerEvent::Type type, Vec2 screen, int id);

    Vec2 windowSize_{540, 960};
    Vec2 screenSize_{540, 960};
    bool mouseHeld_ = false;
    bool quit_ = false;
    bool resized_ = false;
};

} // namespace engine::render
