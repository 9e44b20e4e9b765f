#pragma once
#include "engine/Component.h"
#include "engine/Fields.h"

#include <string>

namespace curator {

// A painting or a painting location: its identifier keys its records in the settings store, so it
// must be unique among its kind and never change once a player has saved under it.
class MuseumIdentifierController : public engine::Component {
    ENGINE_COMPONENT(MuseumIdentifierController)
public:
    std::string identifier;
    void Describe(engine::FieldVisitor& v) override { v.Field("identifier", identifier); }
};

} // namespace curator
