#pragma once
// Conversions between the platform's top-left coordinates (SDL windows, ImGui) and the game's screen
// pixels, which have their origin at the bottom-left with y up.
#include "engine/Math.h"

namespace engine::render {

// A mouse position in window units (whole pixels, row 0 at the top) to screen pixels. The window may be
// smaller than what GL draws into on high-density displays, so the point is scaled too. The top row of
// pixels maps to height - 1, as a pixel's lower edge.
Vec2 WindowToScreen(Vec2 window, Vec2 windowSize, Vec2 screenSize);
// A touch position in 0..1 of the window, top-left origin, to screen pixels.
Vec2 TouchToScreen(Vec2 normalized, Vec2 screenSize);
// A point in the game's screen space to ImGui's space (and back: the flip is its own inverse).
inline Vec2 ScreenToImGui(Vec2 screen, float screenHeight) {
    return {screen.x, screenHeight - screen.y};
}

} // namespace engine::render
