#include "engine/render/ShadowMap.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

ShadowMap::~ShadowMap() {
    Free();
}

void ShadowMap::Free() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (depth_) glDeleteTextures(1, &depth_);
    framebuffer_ = depth_ = 0;
}

bool ShadowMap::Init(int size) {
    Free();
    size_ = size;
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Outside the map nothing is in shadow.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float border[4] = {1, 1, 1, 1};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

void ShadowMap::Fit(const Camera& camera, Vec3 dir) {
    dir = glm::normalize(dir);
    const Vec3 up0 = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const Vec3 right = glm::normalize(glm::cross(up0, dir));
    const Vec3 up = glm::cross(dir, right);
    // Where the corners of the view meet the floor and the height of the walls' tops.
    Vec3 lo(1e30f), hi(-1e30f);
    const Vec2 corners[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (Vec2 c : corners) {
        const Ray ray = camera.ViewportPointToRay(c);
        for (float h : {0.0f, kTop}) {
            float t = kFar;
            if (ray.direction.y < -1e-4f) t = std::clamp((h - ray.origin.y) / ray.direction.y, 0.0f, kFar);
            const Vec3 p = ray.GetPoint(t);
            const Vec3 l(glm::dot(p, right), glm::dot(p, up), glm::dot(p, dir));
            lo = glm::min(lo, l);
            hi = glm::max(hi, l);
        }
    }
    lo.z -= kReach;
    hi.z += 1;
    // A square box (texels of one size both ways), its corner on the texel grid.
    const float extent = std::max(hi.x - lo.x, hi.y - lo.y) + 1.0f;
    texel_ = extent / static_cast<float>(size_);
    const Vec2 centre = (Vec2(lo) + Vec2(hi)) * 0.5f;
    const Vec2 corner = glm::floor((centre - extent * 0.5f) / texel_) * texel_;
    Mat4 view(1);
    for (int i = 0; i < 3; ++i) {
        view[i][0] = right[i];
        view[i][1] = up[i];
        view[i][2] = dir[i];
    }
    Mat4 ortho(1);
    ortho[0][0] = 2 / extent;
    ortho[1][1] = 2 / extent;
    ortho[2][2] = 2 / (hi.z - lo.z);
    ortho[3][0] = -1 - 2 * corner.x / extent;
    ortho[3][1] = -1 - 2 * corner.y / extent;
    ortho[3][2] = -(hi.z + lo.z) / (hi.z - lo.z);
    matrix_ = ortho * view;
}

void ShadowMap::Begin() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

} // namespace engine::render
