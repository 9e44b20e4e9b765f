#pragma once
// Vector, quaternion and colour types of the engine, with the conventions the game relies on:
// y up, +z forward, +x right, left-handed; a positive yaw turns +z towards +x (clockwise from above);
// Euler angles are degrees applied z, then x, then y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4; // r, g, b, a in 0..1

namespace math {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

inline Vec3 Forward() { return {0, 0, 1}; }
inline Vec3 Right() { return {1, 0, 0}; }
inline Vec3 Up() { return {0, 1, 0}; }

// Rotation about an axis by a positive angle in degrees, turning clockwise when looking along the
// axis (left-handed), so that AngleAxis(90, up) takes +z to +x.
Quat AngleAxis(float degrees, Vec3 axis);
// z first, then x, then y.
Quat Euler(Vec3 degrees);
Vec3 EulerAngles(Quat q); // each in 0..360
// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quat LookRotation(Vec3 forward, Vec3 up = {0, 1, 0});
Quat Slerp(Quat a, Quat b, float t);
Vec3 Lerp(Vec3 a, Vec3 b, float t);
float Clamp01(float v);
float Angle(Vec3 a, Vec3 b); // unsigned, degrees
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);
// Rounded to the nearest whole number with halves to even.
int RoundToInt(float v);

} // namespace math
} // namespace engine
