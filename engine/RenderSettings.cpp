/*
 * Lists a light's settings for field visitors under their names and registers the component type.
 */
#include "engine/RenderSettings.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"

namespace engine {

void Light::Describe(FieldVisitor& v) {
    v.Field("type", type);
    v.Field("color", color);
    v.Field("intensity", intensity);
    v.Field("range", range);
    v.Field("spotAngle", spotAngle);
}

ENGINE_REGISTER_COMPONENT(Light);

} // namespace engine
