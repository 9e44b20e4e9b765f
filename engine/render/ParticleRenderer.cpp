/*
 * Draws particle systems as camera-facing squares, one draw call per active system that has
 * particles. Init builds the program and vertex layout and must succeed before Draw. Draw expands
 * each particle into six vertices on the CPU, refills one shared buffer for each system and picks
 * the blending by style.
 */
#include "engine/render/ParticleRenderer.h"

#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/World.h"

#include <cmath>

namespace engine::render {

namespace {

// Init's attribute offsets and PushVertex's order must agree with this: 36 bytes a vertex, with
// the corner at byte 12 and the colour at byte 20.
constexpr int kFloatsPerVertex = 9; // position 3, corner 2, colour 4

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// With uRound set, the square becomes a soft disc: opaque out to 0.4, half faded at 0.7, and cut
// beyond 1, which removes the square's corners at distance 1.41.
const char* kFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
uniform int uRound;
out vec4 fragColor;
void main() {
    float a = 1.0;
    if (uRound == 1) {
        float d = length(vCorner);
        if (d > 1.0) discard;
        a = 1.0 - smoothstep(0.4, 1.0, d);
    }
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

void PushVertex(std::vector<float>& v, Vec3 p, Vec2 corner, Color c) {
    v.insert(v.end(), {p.x, p.y, p.z, corner.x, corner.y, c.r, c.g, c.b, c.a});
}

} // namespace

ParticleRenderer::~ParticleRenderer() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
}

bool ParticleRenderer::Init(std::string& error) {
    if (!program_.Build(kVertex, kFragment, error)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    for (GLuint a = 0; a < 3; ++a)
        glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

// Expects right and up to be the camera's unit axes in world space, so that squares face the
// viewer and p.size is their full width. Returns the number of draw calls made.
int ParticleRenderer::Draw(const std::vector<ParticleSystem*>& systems, const Mat4& viewProjection,
                           Vec3 right, Vec3 up) {
    int calls = 0;
    bool begun = false;
    for (ParticleSystem* ps : systems) {
        if (!ps->isActiveAndEnabled() || ps->particles().empty()) continue;
        // GL state is touched only once a system has something to draw, so a call with nothing
        // visible changes none.
        if (!begun) {
            program_.Use();
            program_.Set("uViewProjection", viewProjection);
            glBindVertexArray(vao_);
            glBindBuffer(GL_ARRAY_BUFFER, vbo_);
            glEnable(GL_BLEND);
            // Particles leave no depth behind, so overlapping ones blend instead of hiding those
            // drawn later.
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
            begun = true;
        }
        const bool confetti = ps->style == "confetti";
        vertices_.clear();
        for (const Particle& p : ps->particles()) {
            const Vec3 c = ps->WorldPosition(p);
            const float half = p.size * 0.5f;
            Vec3 r = right * half, u = up * half;
            if (confetti) {
                // Each flake turns at its own pace, taken from its lifetime so that it needs no state.
                const float angle = p.age * (3.0f + std::fmod(p.lifetime * 7.0f, 4.0f));
                // Turns both axes within the square's own plane. A lifetime of 2 gives 3 +
                // fmod(14, 4) = 5 radians per second. The new r waits in r2 because u still needs
                // the old one.
                const Vec3 r2 = r * std::cos(angle) + u * std::sin(angle);
                u = u * std::cos(angle) - r * std::sin(angle);
                r = r2;
            }
            // Two triangles sharing a diagonal, wound clockwise on screen, which is why culling is
            // off. The uv entries must keep the same order.
            const Vec3 corners[6] = {c - r - u, c - r + u, c + r + u, c - r - u, c + r + u, c + r - u};
            const Vec2 uv[6] = {{-1, -1}, {-1, 1}, {1, 1}, {-1, -1}, {1, 1}, {1, -1}};
            for (int i = 0; i < 6; ++i)
                PushVertex(vertices_, corners[i], uv[i], p.color);
        }
        // New storage for each system leaves the data of draws already issued untouched.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)),
                     vertices_.data(), GL_STREAM_DRAW);
        program_.Set("uRound", confetti ? 0 : 1);
        // Sparkles add their light to what is behind them, so their order does not matter; other
        // styles cover it in the order given, as nothing is sorted here.
        if (ps->style == "sparkle")
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / kFloatsPerVertex));
        ++calls;
    }
    // Depth writes must come back on, since the mask also blocks clearing the depth buffer.
    // Blending stays enabled and culling disabled for whatever draws next.
    if (begun) {
        glDepthMask(GL_TRUE);
        glBindVertexArray(0);
    }
    return calls;
}

} // namespace engine::render
