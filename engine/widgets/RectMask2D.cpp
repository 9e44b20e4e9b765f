/*
 * Registers the clipping component, whose class declares no fields or methods itself.
 */
#include "engine/widgets/RectMask2D.h"

#include "engine/ComponentRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RectMask2D);

} // namespace engine
