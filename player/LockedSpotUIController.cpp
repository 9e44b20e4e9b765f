/*
 * Fills a floating panel's label and moves the panel, which is the label's parent object, to the
 * given point; without a label it does nothing.
 */
#include "player/LockedSpotUIController.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/widgets/Text.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(LockedSpotUIController);

void LockedSpotUIController::Describe(engine::FieldVisitor& v) {
    v.Field("descriptionText", descriptionText);
}

void LockedSpotUIController::UpdateUI(float x, float y, const std::string& text) {
    engine::Text* label = descriptionText.get();
    if (!label) return;
    label->text = text;
    // A label without a parent still gets its text, but nothing moves.
    if (engine::GameObject* panel = label->gameObject().parent()) panel->transform().SetPosition({x, y, 0});
}

} // namespace curator
