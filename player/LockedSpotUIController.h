#pragma once
#include "engine/Component.h"
#include "engine/Handle.h"

#include <string>

namespace engine {
class Text;
}

namespace curator {

// The floating panel over a locked spot that says what it will unlock. The label's parent is the panel
// that moves on screen.
class LockedSpotUIController : public engine::Component {
    ENGINE_COMPONENT(LockedSpotUIController)
public:
    engine::Handle<engine::Text> descriptionText;

    void Describe(engine::FieldVisitor& v) override;
    void UpdateUI(float x, float y, const std::string& text);
};

} // namespace curator
