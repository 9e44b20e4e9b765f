#pragma once
// Minimal stand-in: only what the game core uses. The paintings subsystem replaces it.
#include "engine/Component.h"
#include "engine/Fields.h"

#include <string>

namespace curator {

class MuseumIdentifierController : public engine::Component {
    ENGINE_COMPONENT(MuseumIdentifierController)
public:
    std::string identifier;
    void Describe(engine::FieldVisitor& v) override { v.Field("identifier", identifier); }
};

} // namespace curator
