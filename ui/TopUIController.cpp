/*
 * Writes two "value/maximum" counters, with a smaller font size for the part after the value. Only
 * the first can pop, by two scale coroutines started together, the second of which waits for the
 * first to finish.
 */
#include "ui/TopUIController.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/widgets/Text.h"
#include "services/AnimationManager.h"

#include <string>

namespace curator {

ENGINE_REGISTER_COMPONENT(TopUIController);

void TopUIController::Describe(engine::FieldVisitor& v) {
    v.Field("fakeTransform", fakeTransform);
    v.Field("ballsTransform", ballsTransform);
    v.Field("ballsText", ballsText);
    v.Field("currentText", currentText);
}

void TopUIController::UpdateCurrentText(int value, int maxValue, bool animated) {
    engine::Text* label = currentText.get();
    if (!label) return;
    label->text = std::to_string(value) + "<size=65>/" + std::to_string(maxValue);
    if (!animated) return;
    auto identity = [](float t) { return t; };
    // The coroutines outlive this call, so they get a handle instead of a raw pointer to the
    // label's object.
    engine::Handle<engine::GameObject> target(&label->gameObject());
    // Grows over 0.15 seconds, which is also the delay of the second scaling; change both
    // together. 1.4 times 0.71428573 brings the label back to 1.
    StartCoroutine(
        AnimationManager::ScaleBy(target, 1, 1.4f, 0.15f, identity, AnimationEnd::None, 0, nullptr));
    // 1 / 1.4, taken of the size the first pop left.
    StartCoroutine(AnimationManager::ScaleBy(target, 1, 0.71428573f, 0.1f, identity, AnimationEnd::None,
                                             0.15f, nullptr));
}

void TopUIController::UpdateBallText(int balls, int maxBalls) {
    if (engine::Text* label = ballsText.get())
        label->text = std::to_string(balls) + "<size=56>/" + std::to_string(maxBalls) + "</size>";
}

} // namespace curator
