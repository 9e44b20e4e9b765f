#pragma once
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"

namespace engine {

// The scene's flat ambient light colour, read by the renderer every frame.
class RenderSettings {
public:
    static Color ambientLight() { return ambient_; }
    static void SetAmbientLight(Color c) { ambient_ = c; }

private:
    static inline Color ambient_{0.8f, 0.8f, 0.8f, 1};
};

// A point or spot light with a range.
class Light : public Component {
    ENGINE_COMPONENT(Light)
public:
    enum class Type { Point, Spot, Directional };
    Type type = Type::Point;
    Color color{1, 1, 1, 1};
    float intensity = 1;
    float range = 10;
    float spotAngle = 30; // degrees, full cone
    void Describe(FieldVisitor& v) override;
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::Light::Type, "Point", "Spot", "Directional")
