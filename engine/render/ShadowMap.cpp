/*
 * Fits a square orthographic box, in the light's own axes, around the ground a camera sees, and
 * owns the depth textures drawn for it. Init comes first; in a frame NextFrame runs before
 * drawing, then Fit tests the view against lo_ and hi_ and lets Place rebuild the box and matrix_
 * when it no longer suits. BeginStill copies that matrix beside the map it opens, so a map is read
 * with the box it was drawn for even after the next fit. The indices ready_ and drawn_ keep
 * reading and drawing on separate still maps once one is ready.
 */
#include "engine/render/ShadowMap.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

ShadowMap::~ShadowMap() {
    Free();
}

// Zero names are skipped, so an object that never ran Init makes no GL call when destroyed.
void ShadowMap::Free() {
    for (GLuint* f : {&framebuffer_, &stillFramebuffer_[0], &stillFramebuffer_[1]})
        if (*f) glDeleteFramebuffers(1, f);
    for (GLuint* t : {&depth_, &still_[0], &still_[1]})
        if (*t) glDeleteTextures(1, t);
    framebuffer_ = depth_ = 0;
    for (int i = 0; i < 2; ++i)
        stillFramebuffer_[i] = still_[i] = 0;
    ready_ = drawn_ = -1;
}

// Leaves the new framebuffer bound, which Init relies on for its status check.
GLuint ShadowMap::MakeDepth(int size, GLuint& framebuffer) {
    GLuint depth = 0;
    glGenTextures(1, &depth);
    glBindTexture(GL_TEXTURE_2D, depth);
    // 16 bits tell depths about a millimetre apart over the box's 60 m, at half the memory of 32.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Outside the map nothing is in shadow.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float border[4] = {1, 1, 1, 1};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    // Makes a sampler2DShadow lookup return the comparison's result, which linear filtering
    // blends, instead of the stored depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    return depth;
}

bool ShadowMap::Init(int size) {
    Free();
    size_ = size;
    // Forces the next Fit to return true, since the new textures hold nothing yet.
    placed_ = false;
    depth_ = MakeDepth(size, framebuffer_);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    for (int i = 0; i < 2; ++i) {
        still_[i] = MakeDepth(size, stillFramebuffer_[i]);
        ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

bool ShadowMap::Fit(const Camera& camera, Vec3 dir) {
    dir = glm::normalize(dir);
    // Turns under about a quarter of a degree are ignored; dir_ stays at the last accepted
    // direction, so slow turning still adds up.
    const bool turned = !placed_ || glm::dot(dir, dir_) < 0.99999f;
    if (turned) {
        // A nearly vertical light is almost parallel to the y axis, and their cross product would
        // be too short to normalise.
        const Vec3 up0 = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
        right_ = glm::normalize(glm::cross(up0, dir));
        up_ = glm::cross(dir, right_);
        dir_ = dir;
    }
    // Where the corners of the view meet the floor and the height of the walls' tops.
    Vec3 lo(1e30f), hi(-1e30f);
    const Vec2 corners[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (Vec2 c : corners) {
        const Ray ray = camera.ViewportPointToRay(c);
        for (float h : {0.0f, kTop}) {
            float t = kFar;
            // From height 10 with direction y -0.5, the floor is at t = 20 and the tops at 12; a
            // plane above the camera clamps to 0.
            if (ray.direction.y < -1e-4f) t = std::clamp((h - ray.origin.y) / ray.direction.y, 0.0f, kFar);
            const Vec3 p = ray.GetPoint(t);
            const Vec3 l(glm::dot(p, right_), glm::dot(p, up_), glm::dot(p, dir_));
            lo = glm::min(lo, l);
            hi = glm::max(hi, l);
        }
    }
    lo.z -= kReach;
    hi.z += 1;
    const float extent = std::max(hi.x - lo.x, hi.y - lo.y) + 1.0f;
    // Still good while the view is inside the box and the box is not far wider than the view needs.
    const bool inside = glm::all(glm::greaterThanEqual(lo, lo_)) && glm::all(glm::lessThanEqual(hi, hi_));
    // An extent of 20 gives a box 24 wide, refitted as too wide once the extent drops to about
    // 16.7.
    if (!turned && inside && extent * kSlack * kSlack > hi_.x - lo_.x) return false;
    Place(lo, hi, extent * kSlack);
    return true;
}

void ShadowMap::Place(Vec3 lo, Vec3 hi, float extent) {
    // A square box (texels of one size both ways), its corner on the texel grid.
    texel_ = extent / static_cast<float>(size_);
    const Vec2 centre = (Vec2(lo) + Vec2(hi)) * 0.5f;
    // With texels of 0.5 a corner at 3.7 moves to 3.5; the slack absorbs the shift.
    const Vec2 corner = glm::floor((centre - extent * 0.5f) / texel_) * texel_;
    const float depthSlack = (hi.z - lo.z) * (kSlack - 1) * 0.5f;
    lo_ = Vec3(corner, lo.z - depthSlack);
    hi_ = Vec3(corner + extent, hi.z + depthSlack);
    placed_ = true;
    Mat4 view(1);
    for (int i = 0; i < 3; ++i) {
        // The light's axes become the matrix's rows, as glm indexes the column first.
        view[i][0] = right_[i];
        view[i][1] = up_[i];
        view[i][2] = dir_[i];
    }
    Mat4 ortho(1);
    ortho[0][0] = 2 / extent;
    ortho[1][1] = 2 / extent;
    // Positive scale: depth grows along the light, so the end nearest the light maps to -1.
    ortho[2][2] = 2 / (hi_.z - lo_.z);
    ortho[3][0] = -1 - 2 * corner.x / extent;
    ortho[3][1] = -1 - 2 * corner.y / extent;
    ortho[3][2] = -(hi_.z + lo_.z) / (hi_.z - lo_.z);
    matrix_ = ortho * view;
}

void ShadowMap::NextFrame() {
    // With nothing drawn last frame, the map being read stays in use.
    if (drawn_ < 0) return;
    ready_ = drawn_;
    drawn_ = -1;
}

void ShadowMap::BeginStill() {
    drawn_ = ready_ == 0 ? 1 : 0;
    stillMatrix_[drawn_] = matrix_;
    stillTexel_[drawn_] = texel_;
    glBindFramebuffer(GL_FRAMEBUFFER, stillFramebuffer_[drawn_]);
    glViewport(0, 0, size_, size_);
    // glClear obeys the scissor box and the depth mask, so both are reset first.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::BeginAll() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

} // namespace engine::render
