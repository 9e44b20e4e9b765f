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

// A point, spot or directional light. The first directional light with shadows that is on is the
// scene's key light: it takes `intensity` (0 to 1) of the ambient light and sends it from its
// direction in its colour, casting shadows. Open floor in its light keeps the ambient brightness, so a
// scene that dims its ambient light dims the key light with it.
class Light : public Component {
    ENGINE_COMPONENT(Light)
public:
    enum class Type { Point, Spot, Directional };
    Type type = Type::Point;
    Color color{1, 1, 1, 1};
    float intensity = 1;
    float range = 10;
    float spotAngle = 30; // degrees, full cone
    bool shadows = false;
    void Describe(FieldVisitor& v) override;
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::Light::Type, "Point", "Spot", "Directional")
