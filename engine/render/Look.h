#pragma once
// What a draw of a mesh takes beyond the mesh and its matrix, resolved for this frame: alike looks
// can share a merged mesh or an instanced draw.
#include "engine/Math.h"
#include "engine/render/Gl.h"

#include <tuple>

namespace engine::render {

struct Look {
    Color color{1, 1, 1, 1}; // alpha multiplied in
    Vec3 emissive{0, 0, 0};
    GLuint texture = 0;
    float worldUv = 0;
    bool castShadows = true;

    bool transparent() const { return color.a < 0.999f; }
    auto Tie() const {
        return std::tie(texture, worldUv, castShadows, color.r, color.g, color.b, color.a, emissive.r,
                        emissive.g, emissive.b);
    }
    bool operator==(const Look& o) const { return Tie() == o.Tie(); }
    bool operator<(const Look& o) const { return Tie() < o.Tie(); }
};

} // namespace engine::render
