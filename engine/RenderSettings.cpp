#include "engine/RenderSettings.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"

namespace engine {

void Light::Describe(FieldVisitor& v) {
    // "type" in a scene file names the component, so the light's own type goes by another name.
    v.Field("lightType", type);
    v.Field("color", color);
    v.Field("intensity", intensity);
    v.Field("range", range);
    v.Field("spotAngle", spotAngle);
    v.Field("shadows", shadows);
}

ENGINE_REGISTER_COMPONENT(Light);

} // namespace engine
