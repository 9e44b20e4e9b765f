#pragma once
// Clips the element's descendants to its rectangle, for drawing and for touches (a scroll view's
// viewport: rows scrolled out of sight cannot be touched).
#include "engine/Component.h"

namespace engine {

class RectMask2D : public Component {
    ENGINE_COMPONENT(RectMask2D)
};

} // namespace engine
