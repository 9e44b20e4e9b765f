/*
 * Splits the enum value into column and row: MiddleRight (5) gives {1, 0.5}.
 */
#include "engine/widgets/TextAnchor.h"

namespace engine {

Vec2 AnchorFraction(TextAnchor a) {
    int i = static_cast<int>(a);
    float across = (i % 3) * 0.5f;
    float up = 1.0f - (i / 3) * 0.5f;
    return {across, up};
}

} // namespace engine
