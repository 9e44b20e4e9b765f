#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

struct Ray {
    Vec3 origin;
    Vec3 direction; // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A perspective camera looking along its transform's +z. Screen points are pixels with the origin at
// the bottom-left, y up; viewport points are 0..1 the same way, with z the distance in front of the
// camera (negative behind it).
class Camera : public Component {
    ENGINE_COMPONENT(Camera)
public:
    float fieldOfView = 60; // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 500;
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1};
    int depth = 0;                 // cameras draw in order of depth
    bool isMainCamera = false;     // the scene's "MainCamera"
    Vec4 viewportRect{0, 0, 1, 1}; // x, y, w, h in 0..1 of the screen

    void Describe(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // The enabled camera marked main, or nullptr.
    static Camera* main();
    // The screen size every camera projects onto: 540 x 960 unless the window says otherwise.
    static Vec2 ScreenSize();
    static void SetScreenSize(Vec2 pixels);

    float aspect() const;
    Mat4 ViewMatrix() const;       // world to camera space (camera looks along +z)
    Mat4 ProjectionMatrix() const; // camera space to clip space
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // Pixels of a viewport point (z passed through): the second half of WorldToScreenPoint.
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Ray ScreenPointToRay(Vec2 screen) const;
    Ray ViewportPointToRay(Vec2 viewport) const;
};

} // namespace engine
