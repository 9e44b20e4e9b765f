/*
 * Pure functions that scale a point to the drawing size and turn its y axis over.
 */
#include "engine/render/ScreenSpace.h"

namespace engine::render {

Vec2 WindowToScreen(Vec2 window, Vec2 windowSize, Vec2 screenSize) {
    // A window without extent keeps scale 1, which avoids dividing by zero.
    const float sx = windowSize.x > 0 ? screenSize.x / windowSize.x : 1;
    const float sy = windowSize.y > 0 ? screenSize.y / windowSize.y : 1;
    return {window.x * sx, (windowSize.y - 1 - window.y) * sy};
}

Vec2 TouchToScreen(Vec2 normalized, Vec2 screenSize) {
    return {normalized.x * screenSize.x, (1 - normalized.y) * screenSize.y};
}

} // namespace engine::render
