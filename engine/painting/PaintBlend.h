#pragma once
#include "engine/Math.h"
#include "engine/Texture.h"

#include <memory>

namespace engine {

// How a stroke mixes into a canvas. ReplaceCustom brings in another picture: each texel under the
// stroke moves towards the same texel of `texture` (tinted by the colour's red, green and blue), each
// channel weighted by `channels`. Without a texture the colour itself is the replacement.
struct PaintBlend {
    enum class Mode { AlphaBlend, ReplaceCustom };
    Mode mode = Mode::AlphaBlend;
    Color color{1, 1, 1, 1};
    std::shared_ptr<Texture> texture;
    Vec4 channels{1, 1, 1, 1};

    static PaintBlend ReplaceCustom(Color color, std::shared_ptr<Texture> texture, Vec4 channels) {
        return PaintBlend{Mode::ReplaceCustom, color, std::move(texture), channels};
    }
    // The colour a texel at uv should take under full cover.
    Color Source(Vec2 uv) const;
    // old mixed towards the source by `weight` (0..1).
    Color Mix(Color old, Vec2 uv, float weight) const;
};

} // namespace engine
