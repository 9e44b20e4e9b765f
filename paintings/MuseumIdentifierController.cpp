/*
 * Registers the component that holds an object's identifier with the engine.
 */
#include "paintings/MuseumIdentifierController.h"

#include "engine/ComponentRegistry.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(MuseumIdentifierController);

} // namespace curator
