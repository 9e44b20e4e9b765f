#pragma once
// The key light's depth map. Its box covers the stretch of ground the camera sees (from the floor up to
// the walls' tops) with some room to spare, not the whole museum, so that a texel stays a few
// centimetres wide wherever the player walks; casters up to kReach metres towards the light from that
// stretch still land in it. The box stays where it is while the view stays inside it, and is fitted
// again (in whole texels, so edges do not crawl) when the view leaves it: until then what stands still
// is drawn once into a map of its own, which the batched path reads from frame to frame (what moves
// casts its shadow by other means there). The simple path draws every caster each frame into the other.
//
// The still casters' map comes in two: the one drawn in a frame is read from the next frame on, while
// the one before it is read in the frame it is drawn. A map drawn in the frame it is read in makes a
// software renderer finish drawing it before the camera's first draw; that wait fell on every frame
// in which the view left the box or a patch changed. Limits: for that one frame the old box and its
// shadows stand (at most a sliver at the view's edge without shadows, or a patch's old shadow).
#include "engine/Math.h"
#include "engine/render/Gl.h"

#include <algorithm>

namespace engine {
class Camera;
}

namespace engine::render {

class ShadowMap {
public:
    static constexpr float kTop = 4;    // metres above the floor that the fitted stretch covers
    static constexpr float kFar = 60;   // how far along a ray that misses the floor the stretch goes
    static constexpr float kReach = 40; // metres towards the light that casters are looked for
    // How much wider than the view the box is made when fitted: the view can glide a tenth of its
    // width either way before the still casters are drawn again.
    static constexpr float kSlack = 1.2f;

    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Needs the GL context; false when no depth framebuffer can be made. Again: a map of a new size.
    bool Init(int size);
    // True when the box moved (or is new): the still casters' map is out of date. No GL needed.
    bool Fit(const Camera& camera, Vec3 lightDirection);
    // Once a frame, before drawing: the still casters' map drawn last frame becomes the one read.
    void NextFrame();
    // No still map is read until the next one is drawn: the one there is out of date.
    void ForgetRead() { ready_ = -1; }
    // Binds the still casters' map that is not read with its viewport and clears it, for the box as
    // now fitted.
    void BeginStill();
    // Binds the map of every caster with its viewport, cleared.
    void BeginAll();
    const Mat4& matrix() const { return matrix_; } // world to the light's clip space
    float texel() const { return texel_; }         // world size of one texel
    GLuint texture() const { return depth_; }      // every caster's
    // The still casters' map to read, drawn before this frame (the first one ever: this frame), and
    // the box it was drawn for.
    GLuint stillTexture() const { return still_[Read()]; }
    const Mat4& stillMatrix() const { return stillMatrix_[Read()]; }
    float stillTexel() const { return stillTexel_[Read()]; }
    int size() const { return size_; }

private:
    void Free();
    static GLuint MakeDepth(int size, GLuint& framebuffer);
    void Place(Vec3 lo, Vec3 hi, float extent);
    int Read() const { return ready_ >= 0 ? ready_ : std::max(drawn_, 0); }

    GLuint framebuffer_ = 0;
    GLuint depth_ = 0;
    GLuint stillFramebuffer_[2] = {};
    GLuint still_[2] = {};
    Mat4 stillMatrix_[2] = {Mat4(1), Mat4(1)};
    float stillTexel_[2] = {};
    int ready_ = -1; // the still map that is read, -1: none yet
    int drawn_ = -1; // the still map drawn this frame, -1: none
    bool placed_ = false;
    Vec3 right_{1, 0, 0}, up_{0, 1, 0}, dir_{0, 0, 1};
    Vec3 lo_{0}, hi_{0}; // the box in the light's frame (right, up, along the light)
    int size_ = 0;
    Mat4 matrix_{1};
    float texel_ = 0;
};

} // namespace engine::render
