#include "engine/Math.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

Quat AngleAxis(float degrees, Vec3 axis) {
    // The matrix of glm's rotation about +y takes +z to +x for a positive angle, which is exactly the
    // clockwise-from-above yaw of our left-handed frame; no sign change is needed.
    return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

Quat Euler(Vec3 d) {
    return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

static float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 359.9995f) a = 0;
    return a;
}

Vec3 EulerAngles(Quat q) {
    // Rotation matrix columns are the images of the axes; decompose R = Ry * Rx * Rz.
    Vec3 f = q * Vec3(0, 0, 1);
    Vec3 u = q * Vec3(0, 1, 0);
    Vec3 r = q * Vec3(1, 0, 0);
    float sx = std::clamp(-f.y, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(f.x, f.z);
        z = std::atan2(r.y, u.y);
    } else {
        y = std::atan2(-r.z, r.x);
        z = 0;
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    if (glm::length(forward) < 1e-6f) return Quat(1, 0, 0, 0);
    Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f); // left-handed: right = up x forward
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, -1) * (f.y > 0 ? -1.0f : 1.0f), f);
    if (glm::length(r) < 1e-6f) r = {1, 0, 0};
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quat Slerp(Quat a, Quat b, float t) { return glm::slerp(a, b, Clamp01(t)); }
Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float Angle(Vec3 a, Vec3 b) {
    float d = glm::length(a) * glm::length(b);
    if (d < 1e-12f) return 0;
    return std::acos(std::clamp(glm::dot(a, b) / d, -1.0f, 1.0f)) * kRad2Deg;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDelta || len < 1e-9f) return target;
    return current + d / len * maxDelta;
}

int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }

} // namespace engine::math
