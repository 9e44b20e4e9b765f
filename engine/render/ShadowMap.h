#pragma once
// The key light's depth map. Its box is fitted every frame to the stretch of ground the camera sees
// (from the floor up to the walls' tops), not to the whole museum, so that a texel stays a few
// centimetres wide wherever the player walks; casters up to kReach metres towards the light from that
// stretch still land in it. The box moves in whole texels, so edges do not crawl as the camera glides.
#include "engine/Math.h"
#include "engine/render/Gl.h"

namespace engine {
class Camera;
}

namespace engine::render {

class ShadowMap {
public:
    static constexpr float kTop = 4;    // metres above the floor that the fitted stretch covers
    static constexpr float kFar = 60;   // how far along a ray that misses the floor the stretch goes
    static constexpr float kReach = 40; // metres towards the light that casters are looked for

    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Needs the GL context; false when no depth framebuffer can be made. Again: a map of a new size.
    bool Init(int size);
    void Fit(const Camera& camera, Vec3 lightDirection);
    // Binds the map's framebuffer with its viewport and clears it.
    void Begin();
    const Mat4& matrix() const { return matrix_; } // world to the light's clip space
    float texel() const { return texel_; }         // world size of one texel
    GLuint texture() const { return depth_; }
    int size() const { return size_; }

private:
    void Free();

    GLuint framebuffer_ = 0;
    GLuint depth_ = 0;
    int size_ = 0;
    Mat4 matrix_{1};
    float texel_ = 0;
};

} // namespace engine::render
