#pragma once
// Particles as quads that face the camera, unlit and blended over the scene without writing depth.
// Confetti are square flakes that spin with their age; every other style is a soft round spot, with
// "sparkle" adding light instead of covering.
#include "engine/Math.h"
#include "engine/render/Gl.h"
#include "engine/render/ShaderProgram.h"

#include <string>
#include <vector>

namespace engine {
class ParticleSystem;
}

namespace engine::render {

class ParticleRenderer {
public:
    ParticleRenderer() = default;
    ~ParticleRenderer();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    bool Init(std::string& error);
    // Draws every active system's particles; returns the number of draw calls.
    int Draw(const std::vector<ParticleSystem*>& systems, const Mat4& viewProjection, Vec3 cameraRight,
             Vec3 cameraUp);

private:
    ShaderProgram program_;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    std::vector<float> vertices_;
};

} // namespace engine::render
