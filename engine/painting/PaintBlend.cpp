/*
 * Works out what a stroke makes of one texel: Source picks the target colour and Mix moves the old
 * colour towards it.
 */
#include "engine/painting/PaintBlend.h"

#include <algorithm>

namespace engine {

Color PaintBlend::Source(Vec2 uv) const {
    if (mode == Mode::AlphaBlend || !texture) return color;
    // A uv of exactly 1 would land one past the end: with width 128 it gives 128, clamped to 127.
    int x = std::clamp(static_cast<int>(uv.x * texture->width()), 0, texture->width() - 1);
    int y = std::clamp(static_cast<int>(uv.y * texture->height()), 0, texture->height() - 1);
    Color t = texture->GetPixel(x, y);
    // The tint's alpha is not used: the replacement keeps the picture's own alpha.
    return {t.r * color.r, t.g * color.g, t.b * color.b, t.a};
}

Color PaintBlend::Mix(Color old, Vec2 uv, float weight) const {
    Color src = Source(uv);
    // The source's alpha scales the weight: weight 0.5 with alpha 0.5 goes a quarter of the way.
    if (mode == Mode::AlphaBlend) return old + (src - old) * (weight * src.a);
    Color out = old;
    for (int c = 0; c < 4; ++c)
        out[c] = old[c] + (src[c] - old[c]) * weight * math::Clamp01(channels[c]);
    return out;
}

} // namespace engine
